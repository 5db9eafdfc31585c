// Port settings and time-outs: GetCommState, SetCommState, Get/SetCommTimeouts, SetupComm.
#include <termios.h>

#include <array>
#include <utility>

#include "win32/detail/CommPort.h"

namespace tovisk::win32::detail {

// Sets and reports a port's line settings and time-outs by translating between the DCB and the
// tty's termios. Each entry point first resolves its handle through FindPort, which sets the error
// for a bad one, and those that take a structure check its pointer before touching the port. The
// work then runs in a callback given to WithSettings, which supplies the descriptor, the kept DCB
// and the kept time-outs. Speed, byte size, parity and stop bits are read back from the tty
// itself; the remaining DCB fields are only remembered.
std::shared_ptr<CommPort> FindPort(HANDLE handle) {
    auto port = LookupAs<CommPort>(handle);
    if (!port) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return port;
}

}  // namespace tovisk::win32::detail

namespace {

// Searched in both directions, so a rate missing here is refused when set and reads back as 0.
// Keep the array size equal to the number of rows: a larger one adds zeroed pairs, and a BaudRate
// of 0 would then be found.
constexpr std::array<std::pair<DWORD, speed_t>, 14> kBaudRates{{
    {110, B110},
    {300, B300},
    {600, B600},
    {1200, B1200},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
    {230400, B230400},
    {460800, B460800},
    {921600, B921600},
}};

constexpr std::array<std::pair<BYTE, tcflag_t>, 4> kByteSizes{{{5, CS5}, {6, CS6}, {7, CS7}, {8, CS8}}};

// An empty optional marks an unknown key, because 0 can be a real flag value: CS5 is 0 on Linux.
template <class Table, class Key>
auto FindSecond(const Table& table, Key key) -> std::optional<typename Table::value_type::second_type> {
    for (const auto& [first, second] : table) {
        if (first == key) {
            return second;
        }
    }
    return std::nullopt;
}

// Here 0 means "not in the table". A DCB that reports BaudRate 0 is therefore refused if handed
// back to SetCommState.
template <class Table, class Value>
auto FindFirst(const Table& table, Value value) -> typename Table::value_type::first_type {
    for (const auto& [first, second] : table) {
        if (second == value) {
            return first;
        }
    }
    return 0;
}

// The four settings that reach the tty; false, leaving `settings` as it was, for any value it cannot take.
bool ApplyLineSettings(const DCB& dcb, termios& settings) {
    const auto speed = FindSecond(kBaudRates, dcb.BaudRate);
    const auto size = FindSecond(kByteSizes, dcb.ByteSize);
    const bool parityKnown = dcb.Parity == NOPARITY || dcb.Parity == ODDPARITY || dcb.Parity == EVENPARITY;
    // One and a half stop bits have no termios form.
    const bool stopBitsKnown = dcb.StopBits == ONESTOPBIT || dcb.StopBits == TWOSTOPBITS;
    if (!speed || !size || !parityKnown || !stopBitsKnown) {
        return false;
    }
    termios changed = settings;
    if (::cfsetispeed(&changed, *speed) != 0 || ::cfsetospeed(&changed, *speed) != 0) {
        return false;
    }
    // The size is a field of several bits, so it is cleared before the new one is set: CS7 merged
    // into CS8 would still read as CS8. Seven bits, even parity and two stop bits give CS7 |
    // PARENB | CSTOPB.
    changed.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
    changed.c_cflag |= *size;
    if (dcb.Parity != NOPARITY) {
        changed.c_cflag |= PARENB | (dcb.Parity == ODDPARITY ? PARODD : 0);
    }
    if (dcb.StopBits == TWOSTOPBITS) {
        changed.c_cflag |= CSTOPB;
    }
    settings = changed;
    return true;
}

// Only the output speed is read, since ApplyLineSettings gives both directions the same one.
// PARODD counts only while PARENB is set.
void ReadLineSettings(const termios& settings, DCB& dcb) {
    dcb.BaudRate = FindFirst(kBaudRates, ::cfgetospeed(&settings));
    dcb.ByteSize = FindFirst(kByteSizes, settings.c_cflag & CSIZE);
    if ((settings.c_cflag & PARENB) == 0) {
        dcb.Parity = NOPARITY;
    } else {
        dcb.Parity = (settings.c_cflag & PARODD) != 0 ? ODDPARITY : EVENPARITY;
    }
    dcb.StopBits = (settings.c_cflag & CSTOPB) != 0 ? TWOSTOPBITS : ONESTOPBIT;
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace

using tovisk::win32::detail::FindPort;

BOOL GetCommState(HANDLE file, DCB* dcb) {
    const auto port = FindPort(file);
    if (!port) {
        return FALSE;
    }
    if (dcb == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    return port->WithSettings([dcb](int tty, const DCB& kept, const COMMTIMEOUTS&) {
        termios settings{};
        if (::tcgetattr(tty, &settings) != 0) {
            return Fail(ERROR_GEN_FAILURE);
        }
        *dcb = kept;
        // Overwrites the four line fields of the kept copy with what the tty reports now.
        ReadLineSettings(settings, *dcb);
        return TRUE;
    });
}

BOOL SetCommState(HANDLE file, DCB* dcb) {
    const auto port = FindPort(file);
    if (!port) {
        return FALSE;
    }
    if (dcb == nullptr || dcb->DCBlength != sizeof(DCB)) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    return port->WithSettings([dcb](int tty, DCB& kept, const COMMTIMEOUTS&) {
        // Starting from the tty's current settings preserves what opening set up, such as raw mode
        // and VMIN 1.
        termios settings{};
        if (::tcgetattr(tty, &settings) != 0) {
            return Fail(ERROR_GEN_FAILURE);
        }
        if (!ApplyLineSettings(*dcb, settings)) {
            return Fail(ERROR_INVALID_PARAMETER);
        }
        if (::tcsetattr(tty, TCSANOW, &settings) != 0) {
            return Fail(ERROR_GEN_FAILURE);
        }
        // Stored only once the tty has accepted the change, so a refused DCB leaves the kept one
        // as it was.
        kept = *dcb;
        return TRUE;
    });
}

BOOL GetCommTimeouts(HANDLE file, COMMTIMEOUTS* timeouts) {
    const auto port = FindPort(file);
    if (!port) {
        return FALSE;
    }
    if (timeouts == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    port->WithSettings([timeouts](int, const DCB&, const COMMTIMEOUTS& kept) { *timeouts = kept; });
    return TRUE;
}

// A read of 50 bytes with a total multiplier of 2 and a constant of 100 gets 2 * 50 + 100 = 200
// ms; with both at 0 it has no total deadline.
BOOL SetCommTimeouts(HANDLE file, COMMTIMEOUTS* timeouts) {
    const auto port = FindPort(file);
    if (!port) {
        return FALSE;
    }
    if (timeouts == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // Requests take the time-outs in force when they are issued.
    port->WithSettings([timeouts](int, const DCB&, COMMTIMEOUTS& kept) { kept = *timeouts; });
    return TRUE;
}

BOOL SetupComm(HANDLE file, DWORD /*inQueue*/, DWORD /*outQueue*/) {
    // A tty's kernel buffers have a fixed size; the sizes asked for are only a hint, as on the
    // system this layer stands in for.
    return FindPort(file) ? TRUE : FALSE;
}
