// The data coding scheme of a short message or of a USSD string: which alphabet its text is in.
#pragma once

#include <cstdint>
#include <optional>

enum class Alphabet { Gsm7, EightBit, Ucs2 };

struct DataCoding {
    Alphabet alphabet = Alphabet::Gsm7;
    // A USSD string whose first characters name its language (two letters, and a CR in 7-bit
    // text), to be skipped before the text.
    bool languagePrefix = false;
};

// An SMS scheme. Nothing for compressed text, which no stick delivers and nothing here inflates;
// reserved codings read as the default alphabet, as receivers are to take them.
std::optional<DataCoding> SmsDataCoding(std::uint8_t dcs);

// A cell broadcast and USSD scheme, whose groups differ from the SMS ones. Nothing for compressed
// text, as above.
std::optional<DataCoding> UssdDataCoding(std::uint8_t dcs);

// The scheme a message in that alphabet is sent with: no class, no compression.
std::uint8_t SmsDcsFor(Alphabet alphabet);
