// The folder a windows' benchmark runs the main window in: a fresh temporary folder, made the
// working directory for the object's life, whose device list is the only source of serial devices,
// with the simulated dial-up service.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "ras/RasBackend.h"
#include "setupapi/DeviceListFile.h"
#include "setupapi/UdevDevices.h"

class CWindowFolder {
public:
    explicit CWindowFolder(const char* name) : m_previous(std::filesystem::current_path()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        m_folder = pattern;
        std::filesystem::current_path(m_folder);
        tovisk::setupapi::SetUdevSourceEnabled(false);
        tovisk::setupapi::SetDeviceListPath(Devices().string());
        tovisk::ras::SelectBackend(tovisk::ras::BackendKind::Simulated);
    }
    ~CWindowFolder() {
        if (!m_folder.empty()) {
            std::filesystem::current_path(m_previous);
            std::filesystem::remove_all(m_folder);
        }
    }
    CWindowFolder(const CWindowFolder&) = delete;
    CWindowFolder& operator=(const CWindowFolder&) = delete;

    bool Made() const { return !m_folder.empty(); }
    std::filesystem::path Devices() const { return m_folder / "devices"; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};
