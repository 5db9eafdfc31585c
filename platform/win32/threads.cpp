// Thread objects: CreateThread, TerminateThread, GetExitCodeThread.
#include <system_error>
#include <thread>

#include "win32/detail/Thread.h"
#include "win32/kernel.h"

namespace tovisk::platform::detail {

void Thread::Terminate(DWORD exitCode) {
    if (m_ended || m_state->terminated) {
        return;
    }
    m_state->terminateCode = exitCode;
    m_state->terminated = true;
    m_state->Ring();
}

void Thread::End(DWORD returnedCode) {
    m_exitCode = m_state->terminated ? m_state->terminateCode : returnedCode;
    m_ended = true;
    WakeWaiters();
}

}  // namespace tovisk::platform::detail

namespace {

constexpr DWORD kTerminationGrace = 500;

using tovisk::platform::detail::KernelGuard;
using tovisk::platform::detail::KernelLock;
using tovisk::platform::detail::Thread;

// The only place that catches ThreadTerminated: the terminated routine has unwound with its
// destructors run, and the thread ends with the code given to TerminateThread.
void RunThread(const std::shared_ptr<Thread>& thread, LPTHREAD_START_ROUTINE start, LPVOID parameter) {
    tovisk::platform::detail::AdoptThreadState(thread->State());
    DWORD code = 0;
    try {
        code = start(parameter);
    } catch (const tovisk::platform::ThreadTerminated&) {
    }
    tovisk::platform::detail::RetireCurrentThread();
    KernelGuard lock(KernelLock());
    thread->End(code);
}

// Under the kernel lock: applies `use` to the thread behind `handle`.
template <class Use>
BOOL WithThread(HANDLE handle, Use use) {
    const auto thread = tovisk::platform::detail::LookupAs<Thread>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    KernelGuard lock(KernelLock());
    use(*thread);
    return TRUE;
}

}  // namespace

HANDLE CreateThread(SECURITY_ATTRIBUTES* /*attributes*/, SIZE_T /*stackSize*/, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, DWORD* threadId) {
    // No creation flag (a suspended start) is supported; refusing beats starting the thread anyway.
    if (start == nullptr || creationFlags != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<Thread>(tovisk::platform::detail::NewThreadState());
    HANDLE handle = tovisk::platform::detail::RegisterObject(thread);
    try {
        std::thread([thread, start, parameter] { RunThread(thread, start, parameter); }).detach();
    } catch (const std::system_error&) {
        tovisk::platform::detail::UnregisterObject(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId != nullptr) {
        *threadId = thread->State()->id;
    }
    return handle;
}

BOOL TerminateThread(HANDLE thread, DWORD exitCode) {
    // Taken before the lock: a thread's first layer call makes its state under the lock.
    const tovisk::platform::detail::ThreadState& self = tovisk::platform::detail::CurrentThread();
    bool terminatingSelf = false;
    const BOOL marked = WithThread(thread, [&](Thread& t) {
        t.Terminate(exitCode);
        terminatingSelf = t.State().get() == &self;
    });
    // The caller goes on to free what the thread used (its object, its handles), so give the thread
    // the moment it needs to reach its next blocking call and unwind. One that is busy elsewhere for
    // longer is left to end by itself.
    if (marked && !terminatingSelf) {
        WaitForSingleObject(thread, kTerminationGrace);
    }
    return marked;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
    if (exitCode == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return WithThread(thread, [exitCode](Thread& t) { *exitCode = t.ExitCode(); });
}
