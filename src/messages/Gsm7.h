// The GSM 7-bit default alphabet and its extension table: text to septets and back. Text is wide
// text whose characters are Unicode code points (wchar_t holds 32 bits here).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using Septets = std::vector<std::uint8_t>;

// The escape to the extension table.
inline constexpr std::uint8_t kGsm7Escape = 0x1B;

// The septets of a text (an extension character takes two: the escape and its code); nothing when
// a character is in neither table.
std::optional<Septets> Gsm7FromText(std::wstring_view text);

// The text of septets (each below 128). An escape followed by a code the extension table does not
// fill reads as that code's character of the default table, and an escape at the end as a blank,
// as receivers are to show them.
std::wstring TextFromGsm7(std::span<const std::uint8_t> septets);
