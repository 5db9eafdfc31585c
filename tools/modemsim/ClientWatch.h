// Knows whether a client has the port open, from the open and close events of the port's device node.
// A real stick's output is lost while its port is closed; the simulator drops it the same way, so a
// client never reads what was meant for the one before it.
#pragma once

#include <string>

#include "modemsim/Fd.h"

namespace modemsim {

class ClientWatch {
public:
    // Watches `path`; opens from before this call are not counted. False with `error` on failure.
    bool Start(const std::string& path, std::string& error);
    void Stop();

    // The descriptor to poll for readability.
    int Descriptor() const { return m_inotify.Get(); }
    // Reads the pending events. True when the last client left during them.
    bool Update();
    bool ClientPresent() const { return m_clients > 0; }

private:
    Fd m_inotify;
    int m_clients = 0;
};

}  // namespace modemsim
