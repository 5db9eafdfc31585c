// The demo's machine: a simulated stick on a pseudo-terminal, listed as a serial device, and the
// simulated dial-up service, so the program runs the same way on a machine without a modem. F9 in
// the main window pulls the stick out and plugs it back in.
#pragma once

#include <memory>
#include <string>

#include "modemsim/Simulator.h"

class CDemoDevices {
public:
    CDemoDevices() = default;
    ~CDemoDevices();
    CDemoDevices(const CDemoDevices&) = delete;
    CDemoDevices& operator=(const CDemoDevices&) = delete;

    // Starts the stick, points discovery and the dial-up service at the simulations and watches for
    // F9. Must run on the thread that runs the GUI, before discovery and before the first dial-up
    // call. False, with the reason on stderr, when the pseudo-terminal or the device list cannot be
    // made.
    bool Start(modemsim::Dialect dialect);

    // As a person pulls a stick out: its port hangs up, the device list no longer names it, and the
    // dial-up link it carried drops, as pppd's does.
    void Unplug();
    // A stick of the same kind comes back on a new pseudo-terminal, and the list names it again.
    // False, with the reason on stderr, when it cannot.
    bool PlugBack();
    bool Plugged() const { return m_stick != nullptr; }

private:
    bool StartStick();
    // The list names the stick while it is plugged in, and nothing otherwise.
    bool WriteDeviceList();
    // F9 while the main window is active: Unplug or PlugBack. In DemoKeys.cpp.
    void WatchF9();
    void UnwatchF9();

    modemsim::Dialect m_dialect = modemsim::Dialect::HuaweiE;
    std::unique_ptr<modemsim::Simulator> m_stick;
    std::string m_deviceList;
};
