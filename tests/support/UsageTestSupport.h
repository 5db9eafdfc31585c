// For the usage tests: a named time zone for the test's length, instants written as UTC text, and
// History records made from them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "history/History.h"
#include "usage/UsagePeriod.h"

namespace usage_test {

// Sets TZ for the scope, and back afterwards.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* previous = std::getenv("TZ")) {
            m_previous = previous;
            m_had = true;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (m_had) {
            setenv("TZ", m_previous.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::string m_previous;
    bool m_had = false;
};

// "2026-02-01 13:30" read as UTC.
inline UnixTime Utc(const char* text) {
    std::tm time{};
    if (strptime(text, "%Y-%m-%d %H:%M", &time) == nullptr) {
        ADD_FAILURE() << "bad time " << text;
    }
    return static_cast<UnixTime>(timegm(&time));
}

inline FILETIME Stamp(UnixTime time) {
    const unsigned long long ticks =
        (static_cast<unsigned long long>(time) + 11'644'473'600ULL) * 10'000'000ULL;
    return {static_cast<DWORD>(ticks & 0xffffffffU), static_cast<DWORD>(ticks >> 32)};
}

inline HistoryRecord Record(UnixTime start, UnixTime end, long long received, long long sent) {
    return {Stamp(start), Stamp(end), received, sent};
}

}  // namespace usage_test
