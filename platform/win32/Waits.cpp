// WaitForSingleObject, WaitForMultipleObjects and Sleep.
#include <span>
#include <vector>

#include "win32/Kernel.h"
#include "win32/detail/ThreadState.h"
#include "win32/detail/Waitable.h"

namespace {

using tovisk::win32::detail::BlockResult;
using tovisk::win32::detail::BlockUntil;
using tovisk::win32::detail::Deadline;
using tovisk::win32::detail::KernelGuard;
using tovisk::win32::detail::KernelLock;
using tovisk::win32::detail::ThreadState;
using tovisk::win32::detail::Waitable;
using WaitSet = std::vector<std::shared_ptr<Waitable>>;

// Keeps the waiting thread on every object's waiter list for as long as it blocks.
class WaiterRegistration {
public:
    // Built and destroyed under the kernel lock, which guards the waiter lists. It keeps
    // references only, so the set and the thread state must outlive it.
    WaiterRegistration(const WaitSet& objects, ThreadState& waiter) : m_objects(objects), m_waiter(waiter) {
        for (const auto& object : m_objects) {
            object->AddWaiter(m_waiter);
        }
    }
    ~WaiterRegistration() {
        for (const auto& object : m_objects) {
            object->RemoveWaiter(m_waiter);
        }
    }
    WaiterRegistration(const WaiterRegistration&) = delete;
    WaiterRegistration& operator=(const WaiterRegistration&) = delete;

private:
    const WaitSet& m_objects;
    ThreadState& m_waiter;
};

// Under the kernel lock: the index that satisfies the wait, after satisfying it, or -1.
int TrySatisfy(const WaitSet& objects, bool waitAll) {
    if (waitAll) {
        // Two passes, so that nothing is consumed unless every object is signalled; a single pass
        // could use up the first object and then fail on the second.
        for (const auto& object : objects) {
            if (!object->IsSignalled()) {
                return -1;
            }
        }
        for (const auto& object : objects) {
            object->Satisfy();
        }
        return 0;
    }
    // The lowest signalled index wins and only that object is satisfied; the others keep their
    // signal for a later wait.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->IsSignalled()) {
            objects[i]->Satisfy();
            return static_cast<int>(i);
        }
    }
    return -1;
}

DWORD Wait(std::span<const HANDLE> handles, bool waitAll, DWORD milliseconds) {
    // Declared before the lock, so that an object whose last handle was closed meanwhile dies
    // after the lock is released.
    WaitSet objects;
    objects.reserve(handles.size());
    for (HANDLE handle : handles) {
        // The shared pointer keeps the object alive through the wait even if another thread closes
        // the handle. One bad handle fails the whole call before anything is registered or
        // satisfied.
        auto object = tovisk::win32::detail::LookupAs<Waitable>(handle);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    const Deadline deadline(milliseconds);
    // Fetched before the lock is taken, because a thread's first call creates its state under that
    // same lock.
    ThreadState& self = tovisk::win32::detail::CurrentThread();
    KernelGuard lock(KernelLock());
    // Declared after the lock, so it is destroyed first and leaves the waiter lists while the lock
    // is still held.
    const WaiterRegistration registration(objects, self);
    int satisfied = -1;
    // Besides testing, this consumes the signal and records the index for the Ready case below: if
    // only the third object is signalled, the result is WAIT_OBJECT_0 + 2.
    const auto ready = [&] { return (satisfied = TrySatisfy(objects, waitAll)) >= 0; };
    // Requests that will signal an object of the set are carried on by this wait.
    const auto collectIo = [&objects](std::vector<tovisk::win32::detail::ActiveIo>& io) {
        for (const auto& object : objects) {
            object->CollectIo(io);
        }
    };
    switch (BlockUntil(lock, self, deadline, ready, collectIo)) {
        case BlockResult::Ready:
            return WAIT_OBJECT_0 + static_cast<DWORD>(satisfied);
        case BlockResult::TimedOut:
            return WAIT_TIMEOUT;
        case BlockResult::Aborted:
            break;
    }
    SetLastError(ERROR_OPERATION_ABORTED);
    return WAIT_FAILED;
}

}  // namespace

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return Wait(std::span<const HANDLE>(&handle, 1), false, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    // An empty set has no sensible answer: TrySatisfy would succeed at once for wait-all and never
    // succeed otherwise.
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    return Wait(std::span<const HANDLE>(handles, count), waitAll != FALSE, milliseconds);
}

void Sleep(DWORD milliseconds) {
    const Deadline deadline(milliseconds);
    ThreadState& self = tovisk::win32::detail::CurrentThread();
    KernelGuard lock(KernelLock());
    // The condition never holds and no waiter list is joined, so no object's signal can complete
    // this wait. The result is dropped, as Sleep has nothing to report.
    BlockUntil(lock, self, deadline, [] { return false; });
}
