// Processor time the whole test process has used, to show that an idle or dead line costs none.
#pragma once

#include <sys/resource.h>

#include <chrono>

inline std::chrono::milliseconds CpuTimeUsed() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto time = [](const timeval& t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return std::chrono::duration_cast<std::chrono::milliseconds>(time(usage.ru_utime) + time(usage.ru_stime));
}
