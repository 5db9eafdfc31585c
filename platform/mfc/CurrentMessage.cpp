// The per-thread chain of messages being handled.
#include "mfc/detail/CurrentMessage.h"

namespace tovisk::mfc::detail {

namespace {

thread_local const CurrentMessage* t_current = nullptr;

}  // namespace

const CurrentMessage* CurrentMessageOf() {
    return t_current;
}

// Saves the message current until now as `outer` before `t_current` moves, so nested sends form a
// chain through the scopes.
CurrentMessageScope::CurrentMessageScope(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    : m_message{window, message, wParam, lParam, t_current} {
    t_current = &m_message;
}

CurrentMessageScope::~CurrentMessageScope() {
    // Scopes must therefore end in reverse order, on the thread that made them.
    t_current = m_message.outer;
}

}  // namespace tovisk::mfc::detail
