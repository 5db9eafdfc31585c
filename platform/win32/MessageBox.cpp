// MessageBoxW and the presenter that shows the boxes.
#include <cstdio>
#include <mutex>
#include <utility>

#include "win32/Messages.h"
#include "win32/Text.h"

namespace {

using tovisk::win32::MessageBoxPresenter;
using tovisk::win32::MessageBoxRequest;

// Without a dialog framework nobody can answer, so the box goes where a person running the program
// will see it and takes the answer that changes nothing: OK where that is the only button, else
// No or Cancel.
int PresentOnStandardError(const MessageBoxRequest& request) {
    std::fprintf(stderr, "[%s] %s\n", tovisk::win32::ToUtf8(request.caption).c_str(),
                 tovisk::win32::ToUtf8(request.text).c_str());
    switch (request.type & 0xF) {
        case MB_OK:
            return IDOK;
        case MB_YESNO:
            return IDNO;
        default:
            return IDCANCEL;
    }
}

std::mutex& PresenterLock() {
    static std::mutex lock;
    return lock;
}

MessageBoxPresenter& CurrentPresenter() {
    static MessageBoxPresenter presenter = PresentOnStandardError;
    return presenter;
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    MessageBoxPresenter presenter;
    {
        const std::lock_guard lock(PresenterLock());
        presenter = CurrentPresenter();
    }
    // A box without caption is titled "Error", as on the platform the system was written for.
    return presenter(MessageBoxRequest{owner, text != nullptr ? text : L"",
                                       caption != nullptr ? caption : L"Error", type});
}

namespace tovisk::win32 {

namespace {
bool g_presenterChosen = false;
}  // namespace

bool MessageBoxPresenterChosen() {
    const std::lock_guard lock(PresenterLock());
    return g_presenterChosen;
}

MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter) {
    const std::lock_guard lock(PresenterLock());
    g_presenterChosen = static_cast<bool>(presenter);
    return std::exchange(CurrentPresenter(), presenter ? std::move(presenter) : PresentOnStandardError);
}

}  // namespace tovisk::win32
