// Time stamps of the History records the benchmarks write: 100 ns ticks since 1601, as FILETIME.
#pragma once

#include <cstdint>

#include "win32/SysTime.h"

inline constexpr std::uint64_t kTicksPerSecond = 10'000'000;

inline std::uint64_t Ticks(const SYSTEMTIME& time) {
    FILETIME stamp{};
    SystemTimeToFileTime(&time, &stamp);
    return (std::uint64_t{stamp.dwHighDateTime} << 32) | stamp.dwLowDateTime;
}

inline FILETIME Stamp(std::uint64_t ticks) {
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}
