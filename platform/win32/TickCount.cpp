// GetTickCount.
#include <chrono>

#include "win32/Kernel.h"

DWORD GetTickCount() {
    using namespace std::chrono;
    // Wraps after 49.7 days like the original counter; callers compare by unsigned difference.
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
