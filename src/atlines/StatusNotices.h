// The WM_MODEM_STATUS notifications one modem line produces, in the order the window gets them.
// Handlers only collect them; DeliverStatus hands them to the owner window afterwards, while the
// line's tokens that the texts point into are still alive.
#pragma once

#include <array>
#include <cstddef>

#include "atlines/status_codes.h"
#include "win32/Messages.h"

enum class Delivery {
    Posted,  // PostMessageW: integers the window may handle later
    Sent,    // SendMessageW: texts, valid only until the window has handled them
};

struct StatusNotice {
    UINT code;
    Delivery delivery;
    LPARAM payload;  // an integer (64 bits for a byte total), or the address of a NUL-terminated narrow
                     // text (may be null)

    bool operator==(const StatusNotice&) const = default;
};

class StatusNotices {
public:
    void Post(UINT code, LONG value);
    void PostTotal(UINT code, LONGLONG total);
    void SendValue(UINT code, LONG value);
    void SendText(UINT code, const char* text);

    std::size_t size() const { return m_count; }
    const StatusNotice* begin() const { return m_notices.data(); }
    const StatusNotice* end() const { return m_notices.data() + m_count; }
    const StatusNotice& operator[](std::size_t index) const { return m_notices[index]; }

private:
    void Add(StatusNotice notice);

    // A flow report, the longest answer, gives five.
    std::array<StatusNotice, 5> m_notices{};
    std::size_t m_count = 0;
};

// Posts or sends each notice to the window, in order; without a window nothing is delivered.
void DeliverStatus(HWND owner, const StatusNotices& notices);
