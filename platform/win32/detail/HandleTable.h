// For implementers inside the layer: a map from handle values to the shared objects behind them.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace tovisk::win32::detail {

// One counter feeds every table (kernel objects and windows alike) and values are never reused, so
// a stale or mixed-up handle fails cleanly instead of reaching another object.
std::uintptr_t NextHandleValue();

// Handles are opaque numbers that the layer never dereferences.
template <class Handle>
Handle ToHandle(std::uintptr_t value) {
    return reinterpret_cast<Handle>(value);  // NOLINT(performance-no-int-to-ptr)
}

template <class Handle>
std::uintptr_t ValueOf(Handle handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

template <class T>
class HandleTable {
public:
    std::uintptr_t Add(std::shared_ptr<T> object) {
        const std::uintptr_t value = NextHandleValue();
        std::lock_guard lock(m_mutex);
        m_objects.emplace(value, std::move(object));
        return value;
    }

    std::shared_ptr<T> Find(std::uintptr_t value) const {
        std::lock_guard lock(m_mutex);
        const auto found = m_objects.find(value);
        return found == m_objects.end() ? nullptr : found->second;
    }

    // Hands the removed object back so that the caller drops it after the table's lock is released:
    // a dying object may close further handles.
    std::shared_ptr<T> Remove(std::uintptr_t value) {
        std::lock_guard lock(m_mutex);
        const auto found = m_objects.find(value);
        if (found == m_objects.end()) {
            return nullptr;
        }
        std::shared_ptr<T> object = std::move(found->second);
        m_objects.erase(found);
        return object;
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<T>> m_objects;
};

}  // namespace tovisk::win32::detail
