// Thread objects: CreateThread, TerminateThread, GetExitCodeThread.
#include <system_error>
#include <thread>

#include "win32/Kernel.h"
#include "win32/detail/Thread.h"

namespace tovisk::win32::detail {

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

}  // namespace tovisk::win32::detail

namespace {

constexpr DWORD kTerminationGrace = 500;

using tovisk::win32::detail::KernelGuard;
using tovisk::win32::detail::KernelLock;
using tovisk::win32::detail::Thread;

// The only place that catches ThreadTerminated: the terminated routine has unwound with its
// destructors run, and the thread ends with the code given to TerminateThread.
void RunThread(const std::shared_ptr<Thread>& thread, LPTHREAD_START_ROUTINE start, LPVOID parameter) {
    tovisk::win32::detail::AdoptThreadState(thread->State());
    DWORD code = 0;
    try {
        code = start(parameter);
    } catch (const tovisk::win32::ThreadTerminated&) {
    }
    tovisk::win32::detail::RetireCurrentThread();
    KernelGuard lock(KernelLock());
    thread->End(code);
}

// Under the kernel lock: applies `use` to the thread behind `handle`.
template <class Use>
BOOL WithThread(HANDLE handle, Use use) {
    const auto thread = tovisk::win32::detail::LookupAs<Thread>(handle);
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
    auto thread = std::make_shared<Thread>(tovisk::win32::detail::NewThreadState());
    HANDLE handle = tovisk::win32::detail::RegisterObject(thread);
    try {
        std::thread([thread, start, parameter] { RunThread(thread, start, parameter); }).detach();
    } catch (const std::system_error&) {
        tovisk::win32::detail::UnregisterObject(handle);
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
    const tovisk::win32::detail::ThreadState& self = tovisk::win32::detail::CurrentThread();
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
