// For implementers inside the layer: the table that maps handles to kernel objects.
#pragma once

#include <memory>

#include "win32/Types.h"

namespace tovisk::win32::detail {

// A kernel object behind a HANDLE. CloseHandle drops the table's reference; the object dies
// when the last user (a pending wait, an I/O worker) lets go of it.
class Object {
public:
    virtual ~Object() = default;
    // CloseHandle has removed the handle, which is the object's only one (handles are never
    // duplicated): what it still has running for its caller ends here, not when the last user goes.
    virtual void OnClose() {}
};

HANDLE RegisterObject(std::shared_ptr<Object> object);
std::shared_ptr<Object> LookupObject(HANDLE handle);
// Removes the handle; false when it is not a live handle.
bool UnregisterObject(HANDLE handle);

template <class T>
std::shared_ptr<T> LookupAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(LookupObject(handle));
}

// Throws ThreadTerminated when the calling thread has been terminated; layer code that blocks on
// something other than a layer wait calls it before and after blocking. While the thread is already
// unwinding (a destructor on its way out) it does not throw, as a second exception would end the
// process; such code must still bound its block.
void ThrowIfTerminated();

}  // namespace tovisk::win32::detail
