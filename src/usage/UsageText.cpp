/*
 * Turns byte counts and seconds into display text.
 */
#include "usage/UsageText.h"

#include <cstdio>

std::wstring FormatBytes(long long bytes) {
    wchar_t text[64];
    const double value = static_cast<double>(bytes);
    // The unit is chosen before rounding, so 999,999,999 bytes reads "1000.0 MB" and one byte more
    // "1.00 GB".
    if (bytes <= -1'000'000'000LL || bytes >= 1'000'000'000LL) {
        std::swprintf(text, 64, L"%.2f GB", value / 1e9);
    } else {
        std::swprintf(text, 64, L"%.1f MB", value / 1e6);
    }
    return text;
}

std::wstring FormatDuration(long long seconds) {
    wchar_t text[64];
    const bool negative = seconds < 0;
    const long long magnitude = negative ? -seconds : seconds;
    // Leftover seconds are dropped: 3725 gives "1 h 02 min".
    std::swprintf(text, 64, L"%ls%lld h %02lld min", negative ? L"-" : L"", magnitude / 3600,
                  (magnitude % 3600) / 60);
    return text;
}
