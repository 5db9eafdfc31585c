#include "messages/DataCoding.h"

namespace {

// Bits 3 and 2 of the general data coding groups.
Alphabet GeneralAlphabet(std::uint8_t dcs) {
    switch ((dcs >> 2) & 0x03) {
        case 1:
            return Alphabet::EightBit;
        case 2:
            return Alphabet::Ucs2;
        default:
            return Alphabet::Gsm7;  // 0, and the reserved 3
    }
}

bool IsCompressed(std::uint8_t dcs) {
    return (dcs & 0x20) != 0;
}

}  // namespace

std::optional<DataCoding> SmsDataCoding(std::uint8_t dcs) {
    const unsigned group = dcs >> 4;
    if (group <= 0x7) {  // general data coding, and the same marked for automatic deletion
        if (IsCompressed(dcs)) {
            return std::nullopt;
        }
        return DataCoding{GeneralAlphabet(dcs)};
    }
    switch (group) {
        case 0xE:  // message waiting indication, store, UCS2
            return DataCoding{Alphabet::Ucs2};
        case 0xF:  // data coding and message class
            return DataCoding{(dcs & 0x04) != 0 ? Alphabet::EightBit : Alphabet::Gsm7};
        default:  // message waiting discard/store in 7-bit, and the reserved groups
            return DataCoding{Alphabet::Gsm7};
    }
}

std::optional<DataCoding> UssdDataCoding(std::uint8_t dcs) {
    const unsigned group = dcs >> 4;
    if (dcs == 0x10) {
        return DataCoding{Alphabet::Gsm7, true};
    }
    if (dcs == 0x11) {
        return DataCoding{Alphabet::Ucs2, true};
    }
    if (group >= 0x4 && group <= 0x7) {  // general data coding
        if (IsCompressed(dcs)) {
            return std::nullopt;
        }
        return DataCoding{GeneralAlphabet(dcs)};
    }
    if (group == 0x9) {  // message with a user data header
        return DataCoding{GeneralAlphabet(dcs)};
    }
    if (group == 0xF) {
        return DataCoding{(dcs & 0x04) != 0 ? Alphabet::EightBit : Alphabet::Gsm7};
    }
    // Languages in the default alphabet (groups 0 to 3) and the reserved groups.
    return DataCoding{Alphabet::Gsm7};
}

std::uint8_t SmsDcsFor(Alphabet alphabet) {
    switch (alphabet) {
        case Alphabet::EightBit:
            return 0x04;
        case Alphabet::Ucs2:
            return 0x08;
        default:
            return 0x00;
    }
}
