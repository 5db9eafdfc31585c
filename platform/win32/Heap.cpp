// The process heap.
#include <cstddef>
#include <cstdlib>
#include <limits>

#include "win32/Kernel.h"

namespace {

// The one heap there is; its handle is the address of this object, never a table handle.
char g_processHeap;

bool IsProcessHeap(HANDLE heap) {
    return heap == &g_processHeap;
}

}  // namespace

HANDLE GetProcessHeap() {
    return &g_processHeap;
}

LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
    if (!IsProcessHeap(heap)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if ((flags & ~HEAP_ZERO_MEMORY) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // No allocator can satisfy more; asking would only make a checking allocator abort the process.
    if (bytes > static_cast<SIZE_T>(std::numeric_limits<std::ptrdiff_t>::max())) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A block of no bytes is still a distinct block that HeapFree accepts.
    const SIZE_T size = bytes == 0 ? 1 : bytes;
    LPVOID memory = (flags & HEAP_ZERO_MEMORY) != 0 ? std::calloc(1, size) : std::malloc(size);
    if (memory == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return memory;
}

BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID memory) {
    if (!IsProcessHeap(heap)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (flags != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::free(memory);
    return TRUE;
}
