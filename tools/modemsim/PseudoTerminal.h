// The pseudo-terminal the simulated stick sits behind. The simulator keeps its own descriptor of the
// port side open for as long as it runs: without one, the master reads EIO and polls as hung up
// whenever no client has the port open, which would turn the serving loop into a spin.
#pragma once

#include <string>

#include "modemsim/Fd.h"

namespace modemsim {

class PseudoTerminal {
public:
    // Creates the pair, puts the port side in raw mode and opens it; false with `error` set on failure.
    bool Open(std::string& error);
    // Closes both sides: a client that still has the port open reads end-of-file, as at an unplug.
    void Close();

    int Master() const { return m_master.Get(); }
    const std::string& Path() const { return m_path; }

    // Drops what was written to the port but not read by anyone: output for a client that is gone.
    void DiscardUnreadOutput();
    // Ends the exclusive use a client asked for with TIOCEXCL. A real serial port forgets it at its
    // last close; a pseudo-terminal keeps it while the master is open, and the next client that is
    // not root (the driver after the discovery probe) would fail to open the port.
    void ReleaseExclusiveUse();

private:
    Fd m_master;
    Fd m_port;
    std::string m_path;
};

}  // namespace modemsim
