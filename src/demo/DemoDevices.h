// The demo's machine: a simulated stick on a pseudo-terminal, listed as a serial device, and the
// simulated dial-up service, whose link the stick's data call follows, so the program runs the same
// way on a machine without a modem. F9 in the main window pulls the stick out and plugs it back in.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "app/ProgramOptions.h"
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
    bool Start(DemoStick stick);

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
    // The service's link observer, on whichever thread the link comes up or goes down.
    void FollowLink(bool up);
    // F9 while the main window is active: Unplug or PlugBack. In DemoKeys.cpp.
    void WatchF9();
    void UnwatchF9();

    DemoStick m_kind = DemoStick::Huawei;
    // Set and reset on the GUI thread, read by the link observer: both under the lock.
    std::mutex m_stickLock;
    std::unique_ptr<modemsim::Simulator> m_stick;
    // A stick plugged back while a link is up carries it, as the one before did.
    bool m_linkUp = false;
    // The device list's own folder, since a watch on the list's folder wakes for every file in it.
    std::filesystem::path m_folder;
};
