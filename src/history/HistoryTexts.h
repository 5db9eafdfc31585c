// The History list's texts: a connection's day, its times and its megabytes, as the list and the
// totals show them. Made by hand, not by swprintf, which cost more than all else when listing a
// million rows; the texts are the same to the character.
#pragma once

#include <string>

#include "win32/SysTime.h"

// "%02d/%02d/%04d" of day, month and year.
std::wstring DateText(const SYSTEMTIME& time);
// "%02d:%02d:%02d" of hour, minute and second.
std::wstring TimeText(const SYSTEMTIME& time);
// `prefix` and "%.2f MB" of the megabytes (of 1048576 bytes) in `bytes`, a single-precision sum.
std::wstring MegabytesText(const wchar_t* prefix, float bytes);
