/*
 * Runs a simulated modem stick and keeps three things in step with it: a device list file, the
 * simulated dial-up service and the stick's data call. Start creates the stick first, because the
 * list names its port path, and only then redirects discovery and dialling. Unplug and PlugBack
 * later swap the stick and rewrite the same file. Link changes arrive through FollowLink, possibly
 * on another thread, so m_stickLock guards the handover of the stick together with m_linkUp.
 */
#include "demo/DemoDevices.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <system_error>
#include <utility>

#include "ras/Ras.h"
#include "ras/RasBackend.h"
#include "ras/SimulatedRas.h"
#include "setupapi/DeviceListFile.h"
#include "setupapi/UdevDevices.h"

namespace {

modemsim::Dialect DialectOf(DemoStick stick) {
    switch (stick) {
        case DemoStick::HuaweiEC169:
            return modemsim::Dialect::HuaweiEC169;
        case DemoStick::Zte:
            return modemsim::Dialect::Zte;
        case DemoStick::Huawei:
            break;
    }
    return modemsim::Dialect::HuaweiE;
}

// The description discovery knows for the stick's control port.
const char* ControlPortDescription(DemoStick stick) {
    return stick == DemoStick::Zte ? "ZTE NMEA Device" : "HUAWEI Mobile Connect - 3G PC UI Interface";
}

}  // namespace

CDemoDevices::~CDemoDevices() {
    UnwatchF9();
    // The stick goes after this; the service must not tell it of a link any more.
    tovisk::ras::sim::SetLinkObserver({});
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

bool CDemoDevices::Start(DemoStick stick) {
    m_kind = stick;
    if (!StartStick()) {
        return false;
    }

    std::string pattern = (std::filesystem::temp_directory_path() / "tovisk-demo-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards the pattern holds the real folder name.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("tovisk: demo device list");
        return false;
    }
    // Set only once the folder exists, so the destructor removes nothing but a folder made here.
    m_folder = pattern;
    if (!WriteDeviceList()) {
        return false;
    }

    // Only the simulated stick: a real one on this machine must not take the demo's place.
    tovisk::setupapi::SetDeviceListPath((m_folder / "devices").string());
    tovisk::setupapi::SetUdevSourceEnabled(false);
    tovisk::ras::SelectBackend(tovisk::ras::BackendKind::Simulated);
    // As a real stick does while pppd carries its data: traffic reports for as long as the link is up.
    tovisk::ras::sim::SetLinkObserver([this](bool up) { FollowLink(up); });
    WatchF9();
    return true;
}

void CDemoDevices::Unplug() {
    if (!m_stick) {
        return;
    }
    std::unique_ptr<modemsim::Simulator> gone;
    {
        // Held for the move alone: dropping the connections below can call FollowLink, which takes
        // this same non-recursive lock.
        const std::lock_guard hold(m_stickLock);
        gone = std::move(m_stick);
    }
    gone->Unplug();
    gone.reset();
    // With m_stick now null this truncates the list to an empty file.
    WriteDeviceList();
    tovisk::ras::sim::DropConnections(ERROR_DISCONNECTION);
}

bool CDemoDevices::PlugBack() {
    if (m_stick) {
        return true;
    }
    return StartStick() && WriteDeviceList();
}

bool CDemoDevices::StartStick() {
    modemsim::Options options;
    options.dialect = DialectOf(m_kind);
    options.signalWander = true;
    auto stick = std::make_unique<modemsim::Simulator>(options);
    if (!stick->Start()) {
        return false;
    }
    // One lock spans reading m_linkUp and publishing the stick, so a link change either is already
    // in the flag or finds the new stick.
    const std::lock_guard hold(m_stickLock);
    stick->SetDataCallUp(m_linkUp);
    m_stick = std::move(stick);
    return true;
}

void CDemoDevices::FollowLink(bool up) {
    const std::lock_guard hold(m_stickLock);
    // Kept even with no stick in, for StartStick to pass to the next one.
    m_linkUp = up;
    if (m_stick) {
        m_stick->SetDataCallUp(up);
    }
}

bool CDemoDevices::WriteDeviceList() {
    const std::filesystem::path list = m_folder / "devices";
    std::ofstream file(list, std::ios::trunc);
    if (m_stick) {
        file << m_stick->PortPath() << '\t' << ControlPortDescription(m_kind) << '\n';
    }
    // Flushing here brings out a failed open or write before the result is returned.
    if (!file.flush()) {
        std::fprintf(stderr, "tovisk: cannot write the demo device list %s\n", list.c_str());
        return false;
    }
    return true;
}
