/*
 * Wipes memory with explicit_bzero, which is not optimized away.
 */
#include "ras/detail/Secret.h"

#include <string.h>

namespace tovisk::ras::detail {

void WipeBytes(void* data, std::size_t size) {
    explicit_bzero(data, size);
}

}  // namespace tovisk::ras::detail
