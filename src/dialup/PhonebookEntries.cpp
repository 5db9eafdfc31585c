#include "dialup/PhonebookEntries.h"

#include <algorithm>

#include "base/Log.h"
#include "dialup/Dialup.h"
#include "win32/Kernel.h"

namespace {

// Before version 6 the enumeration is asked with a buffer of one record; from version 6 on with
// none, and an empty phonebook then fails the load.
constexpr DWORD kSizeQueryVersion = 6;

}  // namespace

int CPhonebookEntries::Load(CWnd* owner) {
    g_pDialOwner = owner;
    // The owner now hears of a link an earlier run left up.
    TakeOnEarlierConnection();
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    GetVersionExW(&version);

    DWORD byteSize = 0;
    DWORD count = 0;
    if (version.dwMajorVersion >= kSizeQueryVersion) {
        const DWORD result = RasEnumEntriesW(nullptr, nullptr, nullptr, &byteSize, &count);
        MakeSlots(count);
        if (result != ERROR_BUFFER_TOO_SMALL) {
            if (count == 0) {
                CLog::Instance()->Write(L"Warning : There were no Address book entries found\n");
            }
            return 0;
        }
        return FillNames(byteSize);
    }

    auto* probe =
        static_cast<RASENTRYNAMEW*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(RASENTRYNAMEW)));
    if (probe == nullptr) {
        return 0;
    }
    probe->dwSize = sizeof(RASENTRYNAMEW);
    byteSize = sizeof(RASENTRYNAMEW);
    const DWORD result = RasEnumEntriesW(nullptr, nullptr, probe, &byteSize, &count);
    MakeSlots(count);
    HeapFree(GetProcessHeap(), 0, probe);
    if (result != 0 && result != ERROR_BUFFER_TOO_SMALL) {
        return 0;
    }
    return FillNames(byteSize);
}

std::wstring CPhonebookEntries::GetName(int index) const {
    if (index < 0 || index >= m_count) {
        return L"";
    }
    return m_names[static_cast<std::size_t>(index)];
}

void CPhonebookEntries::MakeSlots(DWORD count) {
    m_count = static_cast<int>(count);
    m_names.assign(count, L"");
}

int CPhonebookEntries::FillNames(DWORD byteSize) {
    // An empty phonebook reports 0 bytes, yet the buffer must hold the record that carries dwSize.
    const DWORD allocated = std::max<DWORD>(byteSize, sizeof(RASENTRYNAMEW));
    auto* records = static_cast<RASENTRYNAMEW*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, allocated));
    if (records == nullptr) {
        return 0;
    }
    records->dwSize = sizeof(RASENTRYNAMEW);
    DWORD size = allocated;
    DWORD returned = 0;
    if (RasEnumEntriesW(nullptr, nullptr, records, &size, &returned) == 0) {
        // Never more names than slots, nor than the buffer holds, if the phonebook changed meanwhile.
        const std::size_t names =
            std::min<std::size_t>({returned, m_names.size(), allocated / sizeof(RASENTRYNAMEW)});
        for (std::size_t i = 0; i < names; ++i) {
            const WCHAR* name = records[i].szEntryName;
            m_names[i].assign(name, std::find(name, name + RAS_MaxEntryName + 1, L'\0'));
        }
    }
    HeapFree(GetProcessHeap(), 0, records);
    return 1;
}
