// How the usage window and its notices write amounts: megabytes and gigabytes as operators count
// them (10^6 and 10^9 bytes), durations in hours and minutes.
#pragma once

#include <string>

std::wstring FormatBytes(long long bytes);
std::wstring FormatDuration(long long seconds);
