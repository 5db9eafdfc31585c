/*
 * Pairs a running stick simulator with a temporary file that names its port. Starting, unplugging
 * and plugging back change m_stick first and then rewrite the file from it, so the list follows
 * the stick. Environment variables point discovery at that file and dial-up at the simulation.
 */
#include "app/demo/DemoDevices.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "ras/SimulatedRas.h"
#include "ras/ras.h"

namespace {

// The description discovery knows for the stick's control port.
const char* ControlPortDescription(modemsim::Dialect dialect) {
    return dialect == modemsim::Dialect::Zte ? "ZTE NMEA Device"
                                             : "HUAWEI Mobile Connect - 3G PC UI Interface";
}

}  // namespace

CDemoDevices::~CDemoDevices() {
    UnwatchF9();
    if (!m_deviceList.empty()) {
        std::remove(m_deviceList.c_str());
    }
}

bool CDemoDevices::Start(modemsim::Dialect dialect) {
    m_dialect = dialect;
    if (!StartStick()) {
        return false;
    }

    // mkstemp writes the name it made over the X's, so this is a writable array, not a pointer to
    // a literal.
    char path[] = "/tmp/tovisk-demo-devices-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        std::perror("tovisk: demo device list");
        return false;
    }
    close(fd);
    m_deviceList = path;
    if (!WriteDeviceList()) {
        return false;
    }

    // Only the simulated stick: a real one on this machine must not take the demo's place.
    setenv("TOVISK_SERIAL_DEVICES", m_deviceList.c_str(), 1);
    setenv("TOVISK_SERIAL_UDEV", "0", 1);
    setenv("TOVISK_DIALUP", "sim", 1);
    WatchF9();
    return true;
}

void CDemoDevices::Unplug() {
    if (!m_stick) {
        return;
    }
    m_stick->Unplug();
    // The reset comes before the rewrite, since WriteDeviceList names a port as long as m_stick is
    // set.
    m_stick.reset();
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
    options.dialect = m_dialect;
    auto stick = std::make_unique<modemsim::Simulator>(options);
    if (!stick->Start()) {
        return false;
    }
    // Kept only once it has started, so Plugged() stays false after a failure.
    m_stick = std::move(stick);
    return true;
}

bool CDemoDevices::WriteDeviceList() {
    std::ofstream list(m_deviceList, std::ios::trunc);
    if (m_stick) {
        list << m_stick->PortPath() << '\t' << ControlPortDescription(m_dialect) << '\n';
    }
    // Flushed here so that a failed write shows now; the destructor would lose the error.
    if (!list.flush()) {
        std::fprintf(stderr, "tovisk: cannot write the demo device list %s\n", m_deviceList.c_str());
        return false;
    }
    return true;
}
