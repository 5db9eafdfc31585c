#include "modemsim/PseudoTerminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace modemsim {

namespace {

std::string Failure(const char* call) {
    return std::string(call) + " failed: " + strerror(errno);
}

}  // namespace

bool PseudoTerminal::Open(std::string& error) {
    Fd master(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!master.Valid()) {
        error = Failure("posix_openpt");
        return false;
    }
    if (grantpt(master.Get()) != 0 || unlockpt(master.Get()) != 0) {
        error = Failure("grantpt/unlockpt");
        return false;
    }
    char name[128];
    if (ptsname_r(master.Get(), name, sizeof name) != 0) {
        error = Failure("ptsname_r");
        return false;
    }
    Fd port(open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!port.Valid()) {
        error = Failure("open of the port side");
        return false;
    }
    // Raw bytes both ways: no echo by the line discipline (the stick echoes by itself), no CR/LF
    // translation, no signals from control characters.
    termios settings{};
    if (tcgetattr(port.Get(), &settings) != 0) {
        error = Failure("tcgetattr");
        return false;
    }
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    cfsetspeed(&settings, B9600);
    if (tcsetattr(port.Get(), TCSANOW, &settings) != 0) {
        error = Failure("tcsetattr");
        return false;
    }
    m_master = std::move(master);
    m_port = std::move(port);
    m_path = name;
    return true;
}

void PseudoTerminal::Close() {
    m_master.Reset();
    m_port.Reset();
}

void PseudoTerminal::DiscardUnreadOutput() {
    // Read away rather than tcflush(): bytes still on their way through the terminal's input
    // buffers escape a flush, while a read waits for them before it reports that nothing is left.
    char buffer[4096];
    while (m_port.Valid() && read(m_port.Get(), buffer, sizeof buffer) > 0) {
    }
}

void PseudoTerminal::ReleaseExclusiveUse() {
    if (m_port.Valid()) {
        ioctl(m_port.Get(), TIOCNXCL);
    }
}

}  // namespace modemsim
