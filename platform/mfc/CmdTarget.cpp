// Message map lookup.
#include "mfc/CmdTarget.h"

bool MessageMapEntryMatches(const AFX_MSGMAP_ENTRY& entry, UINT message, WPARAM wParam, LPARAM lParam) {
    if (entry.message != message) {
        return false;
    }
    // A command carries its notification code in the high word and its id in the low word:
    // 0x00010064 matches an entry with code 1 and id 100.
    if (message == WM_COMMAND) {
        return entry.code == HIWORD(wParam) && entry.id == LOWORD(wParam);
    }
    if (message == WM_NOTIFY) {
        const auto* header = ParamAs<const NMHDR*>(lParam);
        return header != nullptr && entry.code == header->code && entry.id == header->idFrom;
    }
    return true;
}

// Ends every lookup that reaches it: the null handler stops the walk over entries, and the null
// base pointer stops the walk over maps.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

// GetMessageMap is virtual, so the search starts at the most derived class and an entry there
// hides a matching one in a base. `*result` is written only when a handler ran.
bool CCmdTarget::DispatchFromMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->handler != nullptr; ++entry) {
            if (MessageMapEntryMatches(*entry, message, wParam, lParam)) {
                *result = entry->handler(this, wParam, lParam);
                return true;
            }
        }
    }
    return false;
}

// True does not promise that DispatchFromMap will find a handler, since a WM_COMMAND entry may be
// for another id.
bool CCmdTarget::HandlesMessage(UINT message) const {
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->handler != nullptr; ++entry) {
            if (entry->message == message) {
                return true;
            }
        }
    }
    return false;
}
