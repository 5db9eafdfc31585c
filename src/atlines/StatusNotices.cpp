/*
 * Collects a line's notices in a fixed array and later delivers them to the window in the order
 * they were added.
 */
#include "atlines/StatusNotices.h"

#include <cassert>

void StatusNotices::Post(UINT code, LONG value) {
    Add({code, Delivery::Posted, value});
}

void StatusNotices::PostTotal(UINT code, LONGLONG total) {
    Add({code, Delivery::Posted, static_cast<LPARAM>(total)});
}

void StatusNotices::SendValue(UINT code, LONG value) {
    Add({code, Delivery::Sent, value});
}

void StatusNotices::SendText(UINT code, const char* text) {
    // Just the address is stored, so the text must stay alive until DeliverStatus returns.
    Add({code, Delivery::Sent, reinterpret_cast<LPARAM>(text)});
}

void StatusNotices::Add(StatusNotice notice) {
    // Debug builds stop on a sixth notice; with asserts compiled out it is dropped.
    assert(m_count < m_notices.size());
    if (m_count < m_notices.size()) {
        m_notices[m_count++] = notice;
    }
}

void DeliverStatus(HWND owner, const StatusNotices& notices) {
    if (owner == nullptr) {
        return;
    }
    for (const StatusNotice& notice : notices) {
        if (notice.delivery == Delivery::Posted) {
            PostMessageW(owner, WM_MODEM_STATUS, notice.code, notice.payload);
        } else {
            // SendMessageW returns after the window has handled the message, so the text is still
            // valid while it is read.
            SendMessageW(owner, WM_MODEM_STATUS, notice.code, notice.payload);
        }
    }
}
