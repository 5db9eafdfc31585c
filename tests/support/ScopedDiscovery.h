// Sets where serial device discovery looks for one test, and puts the previous setting back.
#pragma once

#include <string>
#include <utility>

#include "setupapi/DeviceListFile.h"
#include "setupapi/UdevDevices.h"

template <typename T>
class ScopedSetting {
public:
    ScopedSetting(void (*set)(T), T (*get)(), T value) : m_set(set), m_old(get()) { m_set(std::move(value)); }
    ~ScopedSetting() { m_set(std::move(m_old)); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    void (*m_set)(T);
    T m_old;
};

// The device-list file ("" for none).
class ScopedDeviceList : public ScopedSetting<std::string> {
public:
    explicit ScopedDeviceList(std::string path)
        : ScopedSetting(tovisk::setupapi::SetDeviceListPath, tovisk::setupapi::DeviceListPath,
                        std::move(path)) {}
};

// Whether the machine's own ports are listed.
class ScopedUdevSource : public ScopedSetting<bool> {
public:
    explicit ScopedUdevSource(bool enabled)
        : ScopedSetting(tovisk::setupapi::SetUdevSourceEnabled, tovisk::setupapi::UdevSourceEnabled,
                        enabled) {}
};
