// Building and comparing history records in tests.
#pragma once

#include <cstdint>
#include <ostream>

#include "history/History.h"

inline HistoryRecord Record(DWORD startHigh, DWORD startLow, DWORD endHigh, DWORD endLow,
                            LONGLONG bytesReceived, LONGLONG bytesSent) {
    return {{startLow, startHigh}, {endLow, endHigh}, bytesReceived, bytesSent};
}

inline std::uint64_t Ticks(const FILETIME& time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

inline bool operator==(const HistoryRecord& a, const HistoryRecord& b) {
    return Ticks(a.startTime) == Ticks(b.startTime) && Ticks(a.endTime) == Ticks(b.endTime) &&
           a.bytesReceived == b.bytesReceived && a.bytesSent == b.bytesSent;
}

// In the file's own field order, so that a failure reads like the line it came from.
inline void PrintTo(const HistoryRecord& r, std::ostream* out) {
    *out << r.startTime.dwHighDateTime << ";" << r.startTime.dwLowDateTime << ";" << r.endTime.dwHighDateTime
         << ";" << r.endTime.dwLowDateTime << ";" << r.bytesReceived << ";" << r.bytesSent;
}
