// umockdev's testbed for tests that run under umockdev-wrapper: udev records of real sticks (the
// fixtures' udev-sticks/) plugged in and out as the kernel announces them.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Last: glib defines TRUE and FALSE as macros, which the platform layer's headers define as constants.
// Qt's "signals" keyword is a macro that would rewrite a field of glib's headers.
#pragma push_macro("signals")
#undef signals
#include <umockdev.h>
#pragma pop_macro("signals")

class FakeUdev {
public:
    FakeUdev() : m_testbed(umockdev_testbed_new()) {}

    // Whether the program runs under the wrapper, without which nothing here reaches libudev.
    static bool Active() { return umockdev_in_mock_environment(); }

    // Adds a record of the fixtures' udev-sticks/ and announces each of its devices, parents first;
    // the devices' syspaths, or none when the record could not be read.
    std::vector<std::string> Plug(const std::string& record) {
        GError* error = nullptr;
        const std::vector<std::string> before = Syspaths();
        const std::string path = TOVISK_FIXTURES "/udev-sticks/" + record;
        if (!umockdev_testbed_add_from_file(m_testbed.get(), path.c_str(), &error)) {
            g_clear_error(&error);
            return {};
        }
        std::vector<std::string> added;
        for (const std::string& syspath : Syspaths()) {
            if (std::find(before.begin(), before.end(), syspath) == before.end()) {
                added.push_back(syspath);
            }
        }
        std::sort(added.begin(), added.end());
        for (const std::string& syspath : added) {
            umockdev_testbed_uevent(m_testbed.get(), syspath.c_str(), "add");
        }
        return added;
    }

    // Takes plugged devices away again, children first.
    void Unplug(std::vector<std::string> devices) {
        if (devices.empty()) {
            return;
        }
        std::sort(devices.rbegin(), devices.rend());
        for (const std::string& syspath : devices) {
            umockdev_testbed_uevent(m_testbed.get(), syspath.c_str(), "remove");
        }
        umockdev_testbed_remove_device(m_testbed.get(), devices.back().c_str());
    }

private:
    struct Deleter {
        void operator()(UMockdevTestbed* testbed) const { g_object_unref(testbed); }
    };

    std::vector<std::string> Syspaths() const {
        std::vector<std::string> paths;
        // The folder's name is the caller's to free.
        const std::unique_ptr<gchar, decltype(&g_free)> folder(umockdev_testbed_get_sys_dir(m_testbed.get()),
                                                               g_free);
        const std::string root = folder.get();
        std::error_code error;
        for (auto entry = std::filesystem::recursive_directory_iterator(root + "/devices", error);
             !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
            if (entry->is_regular_file() && entry->path().filename() == "uevent") {
                // Syspaths as libudev names them: /sys/devices/...
                paths.push_back(entry->path().parent_path().string().substr(root.size() - 4));
            }
        }
        return paths;
    }

    std::unique_ptr<UMockdevTestbed, Deleter> m_testbed;
};
