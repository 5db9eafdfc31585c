#include "app/demo/DemoDevices.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// The description discovery knows for the stick's control port.
const char* ControlPortDescription(modemsim::Dialect dialect) {
    return dialect == modemsim::Dialect::Zte ? "ZTE NMEA Device"
                                             : "HUAWEI Mobile Connect - 3G PC UI Interface";
}

}  // namespace

CDemoDevices::~CDemoDevices() {
    if (!m_deviceList.empty()) {
        std::remove(m_deviceList.c_str());
    }
}

bool CDemoDevices::Start(modemsim::Dialect dialect) {
    modemsim::Options options;
    options.dialect = dialect;
    m_stick = std::make_unique<modemsim::Simulator>(options);
    if (!m_stick->Start()) {
        return false;
    }

    char path[] = "/tmp/tovisk-demo-devices-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        std::perror("tovisk: demo device list");
        return false;
    }
    close(fd);
    m_deviceList = path;
    std::ofstream list(m_deviceList);
    list << m_stick->PortPath() << '\t' << ControlPortDescription(dialect) << '\n';
    if (!list.flush()) {
        std::fprintf(stderr, "tovisk: cannot write the demo device list %s\n", path);
        return false;
    }

    // Only the simulated stick: a real one on this machine must not take the demo's place.
    setenv("TOVISK_SERIAL_DEVICES", m_deviceList.c_str(), 1);
    setenv("TOVISK_SERIAL_UDEV", "0", 1);
    setenv("TOVISK_DIALUP", "sim", 1);
    return true;
}
