#include "app/demo/DemoDevices.h"

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <system_error>

#include "ras/RasBackend.h"
#include "ras/SimulatedRas.h"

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
    // The stick goes after this; the service must not tell it of a link any more.
    tovisk::ras::sim::SetLinkObserver({});
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

bool CDemoDevices::Start(DemoStick stick) {
    modemsim::Options options;
    options.dialect = DialectOf(stick);
    options.signalWander = true;
    m_stick = std::make_unique<modemsim::Simulator>(options);
    if (!m_stick->Start()) {
        return false;
    }

    std::string pattern = (std::filesystem::temp_directory_path() / "tovisk-demo-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("tovisk: demo device list");
        return false;
    }
    m_folder = pattern;
    const std::filesystem::path list = m_folder / "devices";
    std::ofstream file(list);
    file << m_stick->PortPath() << '\t' << ControlPortDescription(stick) << '\n';
    if (!file.flush()) {
        std::fprintf(stderr, "tovisk: cannot write the demo device list %s\n", list.c_str());
        return false;
    }

    // Only the simulated stick: a real one on this machine must not take the demo's place.
    setenv("TOVISK_SERIAL_DEVICES", list.c_str(), 1);
    setenv("TOVISK_SERIAL_UDEV", "0", 1);
    tovisk::ras::SelectBackend(tovisk::ras::BackendKind::Simulated);
    // As a real stick does while pppd carries its data: traffic reports for as long as the link is up.
    modemsim::Simulator* data = m_stick.get();
    tovisk::ras::sim::SetLinkObserver([data](bool up) { data->SetDataCallUp(up); });
    return true;
}
