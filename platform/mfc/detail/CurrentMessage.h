// For implementers inside the framework: the message each bound window is handling, so that a
// handler's Default() can hand that same message to the default handling.
#pragma once

#include "user32/User32.h"

namespace tovisk::mfc::detail {

struct CurrentMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    const CurrentMessage* outer;
};

// The innermost message being handled on this thread, or null.
const CurrentMessage* CurrentMessageOf();

class CurrentMessageScope {
public:
    CurrentMessageScope(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    ~CurrentMessageScope();
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

private:
    CurrentMessage m_message;
};

}  // namespace tovisk::mfc::detail
