#include "history/HistoryTexts.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cwchar>

namespace {

constexpr float kPerKilo = 1.0F / 1024;
// Hundredths of a megabyte beyond this are left to swprintf.
constexpr double kLargestHundredths = 1e18;

// At least `width` digits, zeros in front, as %0Nd writes a value that is not negative; returns the
// end of what it wrote.
wchar_t* PutDigits(wchar_t* at, std::uint64_t value, int width) {
    wchar_t digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = count; i < width; ++i) {
        *at++ = L'0';
    }
    while (count > 0) {
        *at++ = digits[--count];
    }
    return at;
}

// Three numbers of at least `widths` digits with `separator` between them.
std::wstring ThreeNumbers(const unsigned (&values)[3], const int (&widths)[3], wchar_t separator) {
    wchar_t text[3 * 6];
    wchar_t* at = PutDigits(text, values[0], widths[0]);
    *at++ = separator;
    at = PutDigits(at, values[1], widths[1]);
    *at++ = separator;
    at = PutDigits(at, values[2], widths[2]);
    return {text, at};
}

}  // namespace

std::wstring DateText(const SYSTEMTIME& time) {
    return ThreeNumbers({time.wDay, time.wMonth, time.wYear}, {2, 2, 4}, L'/');
}

std::wstring TimeText(const SYSTEMTIME& time) {
    return ThreeNumbers({time.wHour, time.wMinute, time.wSecond}, {2, 2, 2}, L':');
}

std::wstring MegabytesText(const wchar_t* prefix, float bytes) {
    const float megabytes = bytes * kPerKilo * kPerKilo;
    // A float times 100 is exact in a double (24 bits and 7), so rounding it to the nearest integer,
    // ties to even, rounds the exact value as printf does.
    const double hundredths = std::nearbyint(std::fabs(static_cast<double>(megabytes)) * 100);
    std::wstring text(prefix);
    if (!(hundredths < kLargestHundredths) || std::fegetround() != FE_TONEAREST) {
        wchar_t formatted[96];
        std::swprintf(formatted, std::size(formatted), L"%.2f MB", static_cast<double>(megabytes));
        return text.append(formatted);
    }
    const auto whole = static_cast<std::uint64_t>(hundredths);
    wchar_t number[32];
    wchar_t* at = number;
    // printf keeps the sign of a negative value that rounds to zero.
    if (std::signbit(megabytes)) {
        *at++ = L'-';
    }
    at = PutDigits(at, whole / 100, 1);
    *at++ = L'.';
    at = PutDigits(at, whole % 100, 2);
    return text.append(number, at).append(L" MB");
}
