// A value the program hands to the layer at start (a test between its cases), read from any thread.
#pragma once

#include <mutex>
#include <utility>

namespace tovisk::win32 {

template <typename T>
class Setting {
public:
    explicit Setting(T initial) : m_value(std::move(initial)) {}
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

    void Set(T value) {
        const std::lock_guard lock(m_lock);
        m_value = std::move(value);
    }
    T Get() const {
        const std::lock_guard lock(m_lock);
        return m_value;
    }

private:
    mutable std::mutex m_lock;
    T m_value;
};

}  // namespace tovisk::win32
