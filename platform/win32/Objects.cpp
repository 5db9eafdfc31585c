// The handle table of kernel objects and CloseHandle.
#include <atomic>

#include "win32/Kernel.h"
#include "win32/detail/HandleTable.h"
#include "win32/detail/Object.h"

namespace tovisk::win32::detail {

namespace {

// Left alive at exit: detached threads may still close handles while statics are destroyed.
HandleTable<Object>& Objects() {
    static auto* table = new HandleTable<Object>;
    return *table;
}

}  // namespace

std::uintptr_t NextHandleValue() {
    // Multiples of 4 from 0x100 keep clear of null, of INVALID_HANDLE_VALUE and of small integers
    // passed by mistake.
    static std::atomic<std::uintptr_t> next{0x100};
    return next.fetch_add(4, std::memory_order_relaxed);
}

HANDLE RegisterObject(std::shared_ptr<Object> object) {
    if (!object) {
        return nullptr;
    }
    return ToHandle<HANDLE>(Objects().Add(std::move(object)));
}

std::shared_ptr<Object> LookupObject(HANDLE handle) {
    return Objects().Find(ValueOf(handle));
}

bool UnregisterObject(HANDLE handle) {
    const std::shared_ptr<Object> object = Objects().Remove(ValueOf(handle));
    if (!object) {
        return false;
    }
    object->OnClose();
    return true;
}

}  // namespace tovisk::win32::detail

BOOL CloseHandle(HANDLE handle) {
    if (!tovisk::win32::detail::UnregisterObject(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
