// Kernel objects: handles, events, waits, threads, sleeping, the process heap and the version query.
//
// Thread termination is cooperative: TerminateThread never kills. It marks the thread terminated
// with its exit code; every blocking call of this layer that the thread is in or enters then
// unwinds it (by throwing tovisk::win32::ThreadTerminated, caught by the thread's start
// trampoline), so it ends at its next blocking point with destructors run. A blocking call made
// while the thread is already unwinding (from a destructor) returns at once instead: a wait gives
// WAIT_FAILED with ERROR_OPERATION_ABORTED. A thread handle is signalled once its thread has really
// ended. TerminateThread itself returns once the thread has ended (handling messages sent to the
// caller meanwhile, like any wait), or after half a second when the thread is busy outside the
// layer's blocking calls, so that the caller can free what the thread was using.
#pragma once

#include "win32/Errors.h"
#include "win32/Types.h"

inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED = 0x80;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
inline constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;
inline constexpr DWORD STILL_ACTIVE = 259;

BOOL CloseHandle(HANDLE handle);

HANDLE CreateEventW(SECURITY_ATTRIBUTES* attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Waits on events and thread handles. An auto-reset event is reset by the wait it satisfies.
// WaitForMultipleObjects with waitAll FALSE returns WAIT_OBJECT_0 + the lowest signalled index;
// with waitAll TRUE it returns WAIT_OBJECT_0 once every object is signalled at the same moment.
// A thread that owns windows keeps handling messages sent to it (SendMessageW) while it waits or
// sleeps, so a worker blocked in SendMessageW can never deadlock against its owner's wait.
// Posted messages wait for PumpMessages. A wait on the event of a pending port request carries the
// request on meanwhile (comm.h). Every blocking call is one poll(), woken by what it waits for.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);
HANDLE CreateThread(SECURITY_ATTRIBUTES* attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD creationFlags, DWORD* threadId);
BOOL TerminateThread(HANDLE thread, DWORD exitCode);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
DWORD GetCurrentThreadId();

void Sleep(DWORD milliseconds);
// Milliseconds since an arbitrary start, monotonic.
DWORD GetTickCount();

inline constexpr DWORD HEAP_ZERO_MEMORY = 0x00000008;
HANDLE GetProcessHeap();
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID memory);

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};
// Reports version 6.1 unless a test chose another (tovisk::win32::SetReportedVersion). The record's
// dwOSVersionInfoSize must be sizeof(OSVERSIONINFOW), else FALSE with ERROR_INVALID_PARAMETER.
BOOL GetVersionExW(OSVERSIONINFOW* info);

namespace tovisk::win32 {

// Thrown inside a terminated thread by the blocking call it is in; only the thread trampoline
// catches it. Deliberately not a std::exception so generic handlers do not swallow it.
struct ThreadTerminated {};

void SetReportedVersion(DWORD major, DWORD minor);

}  // namespace tovisk::win32
