// Owning pointers to libudev objects, so that every path out of a udev call unrefs what it made.
#pragma once

#include <libudev.h>

#include <memory>

namespace tovisk::setupapi {

struct UdevDeleter {
    void operator()(udev* context) const { udev_unref(context); }
    void operator()(udev_enumerate* enumerate) const { udev_enumerate_unref(enumerate); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
    void operator()(udev_monitor* monitor) const { udev_monitor_unref(monitor); }
};
template <class T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

}  // namespace tovisk::setupapi
