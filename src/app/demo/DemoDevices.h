// The demo's machine: a simulated stick on a pseudo-terminal, listed as a serial device, and the
// simulated dial-up service, whose link the stick's data call follows, so the program runs the same
// way on a machine without a modem.
#pragma once

#include <filesystem>
#include <memory>

#include "app/ProgramOptions.h"
#include "modemsim/Simulator.h"

class CDemoDevices {
public:
    CDemoDevices() = default;
    ~CDemoDevices();
    CDemoDevices(const CDemoDevices&) = delete;
    CDemoDevices& operator=(const CDemoDevices&) = delete;

    // Starts the stick and points discovery and the dial-up service at the simulations. Must run
    // before discovery and before the first dial-up call. False, with the reason on stderr, when
    // the pseudo-terminal or the device list cannot be made.
    bool Start(DemoStick stick);

    modemsim::Simulator& Stick() { return *m_stick; }

private:
    std::unique_ptr<modemsim::Simulator> m_stick;
    // The device list's own folder, since a watch on the list's folder wakes for every file in it.
    std::filesystem::path m_folder;
};
