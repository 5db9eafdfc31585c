// The 7-bit alphabet, septet packing and UCS2, on the standards' own examples.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/Gsm7.h"
#include "messages/Hex.h"
#include "messages/SeptetPacking.h"
#include "messages/Ucs2.h"

namespace {

using testing::ElementsAreArray;

// Checks the codecs from the bottom up: characters to septets, septets to packed octets, then UCS2
// and hexadecimal. In the alphabet and packing tables the way back starts from the expected
// literals, not from the encoder's output, so a mistake made alike in both directions still shows.
// Gsm7FromText, UnpackSeptets and OctetsFromHex return an optional that is empty for refused
// input; tests dereference it directly where the input is meant to be good.
struct AlphabetRow {
    const char* clause;
    std::wstring text;
    // Unpacked, one 7-bit value per element. An extension character takes two elements, the escape
    // 0x1B and its code, so L"5€" is two characters but three septets.
    Septets septets;
};

TEST(Gsm7, TextAndSeptetsBothWays) {
    const AlphabetRow rows[] = {
        {"23.038 6.2.1 default alphabet, letters and digits", L"Az09", {0x41, 0x7A, 0x30, 0x39}},
        {"23.038 6.2.1 default alphabet, @ is septet 0", L"a@b", {0x61, 0x00, 0x62}},
        {"23.038 6.2.1 default alphabet, currency and accents", L"£$¥èÇ", {0x01, 0x02, 0x03, 0x04, 0x09}},
        {"23.038 6.2.1 default alphabet, Greek capitals",
         L"ΔΦΓΛΩΠΨΣΘΞ",
         {0x10, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A}},
        {"23.038 6.2.1 default alphabet, national letters",
         L"ÄÖÑÜ§¿äöñüà",
         {0x5B, 0x5C, 0x5D, 0x5E, 0x5F, 0x60, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F}},
        {"23.038 6.2.1 default alphabet, CR and LF", L"a\r\nb", {0x61, 0x0D, 0x0A, 0x62}},
        {"23.038 6.2.1.1 extension table", L"€[]{}\\~|^\f", {0x1B, 0x65, 0x1B, 0x3C, 0x1B, 0x3E, 0x1B,
                                                             0x28, 0x1B, 0x29, 0x1B, 0x2F, 0x1B, 0x3D,
                                                             0x1B, 0x40, 0x1B, 0x14, 0x1B, 0x0A}},
        {"23.038 6.2.1.1 extension table inside text", L"5€", {0x35, 0x1B, 0x65}},
    };
    for (const AlphabetRow& row : rows) {
        const std::optional<Septets> septets = Gsm7FromText(row.text);
        // An assertion, not an expectation: the next line dereferences the optional, which is
        // undefined when it is empty.
        ASSERT_TRUE(septets.has_value()) << row.clause;
        EXPECT_THAT(*septets, ElementsAreArray(row.septets)) << row.clause;
        EXPECT_EQ(TextFromGsm7(row.septets), row.text) << row.clause;
    }
}

TEST(Gsm7, CharactersOutsideBothTablesAreRefused) {
    // One foreign character refuses the whole text, as "ok 😀" shows; nothing is dropped or
    // replaced. Near misses count too: è is in the alphabet but ê is not, and CR and LF are but
    // the tab is not.
    for (const wchar_t* text : {L"Ж", L"ê", L"ok 😀", L"\t"}) {
        EXPECT_FALSE(Gsm7FromText(text).has_value());
    }
}

// A receiver shows the default table's character for an escape it does not know.
TEST(Gsm7, UnknownEscapesReadAsTheDefaultCharacter) {
    EXPECT_EQ(TextFromGsm7(Septets{0x1B, 0x41}), L"A");
    // An escape with nothing after it reads as a blank.
    EXPECT_EQ(TextFromGsm7(Septets{0x61, 0x1B}), L"a ");
    // Two escapes in a row give a single blank, and the septet after them is read from the default
    // table.
    EXPECT_EQ(TextFromGsm7(Septets{0x1B, 0x1B, 0x62}), L" b");
}

struct PackingRow {
    const char* clause;
    std::wstring text;
    // Upper-case hexadecimal, because it is compared as a string with what HexFromOctets writes.
    const char* packed;
};

TEST(SeptetPacking, PacksAsTheStandardsExamples) {
    const PackingRow rows[] = {
        {"23.038 6.1.2.1.1 packing example", L"hellohello", "E8329BFD4697D9EC37"},
        {"23.038 6.1.2.1.1 one septet", L"a", "61"},
        {"23.038 6.1.2.1.1 eight septets fill seven octets", L"*100*12#", "AA180CA68AC946"},
    };
    for (const PackingRow& row : rows) {
        const Septets septets = *Gsm7FromText(row.text);
        EXPECT_EQ(HexFromOctets(PackSeptets(septets)), row.packed) << row.clause;
        const Octets octets = *OctetsFromHex(row.packed);
        // The septet count has to be passed in: seven octets can hold eight septets, or seven and
        // seven spare bits, and the octets alone do not tell which.
        EXPECT_EQ(TextFromGsm7(*UnpackSeptets(octets, septets.size())), row.text) << row.clause;
    }
}

// Seven septets are 49 bits in 56, and seven zero bits left over would read as an eighth septet 0,
// which is @. CR (0x0D) goes there instead: shifted past the one bit still used in the last octet,
// it gives 0x1A, the end of the second row.
TEST(SeptetPacking, UssdPadsSevenSpareBitsWithCr) {
    const PackingRow rows[] = {
        {"ModemManager's Huawei balance code (five septets, five zero bits)", L"*100#", "AA180C3602"},
        {"23.038 6.1.2.3.1 seven characters end with CR, not @", L"*100*1#", "AA180CA68A8D1A"},
        {"23.038 6.1.2.3.1 eight characters need no padding", L"*100*12#", "AA180CA68AC946"},
        {"23.038 6.1.2.3.1 fifteen characters end with CR", L"*123*4567*8901#", ""},
    };
    for (const PackingRow& row : rows) {
        const Septets septets = *Gsm7FromText(row.text);
        const Octets packed = PackUssd(septets);
        // An empty string in a row skips the comparison of exact octets; the length and the way
        // back are still checked.
        if (*row.packed != '\0') {
            EXPECT_EQ(HexFromOctets(packed), row.packed) << row.clause;
        }
        // Bits rounded up to whole octets, so padding never adds one: 5 septets give 42 / 8 = 5, 7
        // give 56 / 8 = 7 and 15 give 112 / 8 = 14.
        EXPECT_EQ(packed.size(), (septets.size() * 7 + 7) / 8) << row.clause;
        EXPECT_EQ(TextFromGsm7(UnpackUssd(packed)), row.text) << row.clause;
    }
}

// A wanted final CR that would end on an octet boundary is doubled; the receiver drops one.
TEST(SeptetPacking, UssdWantedFinalCrSurvives) {
    const std::wstring text = L"1234567\r";
    const Octets packed = PackUssd(*Gsm7FromText(text));
    // Eight septets fill 7 octets exactly; the doubled CR makes nine, 63 bits, hence 8.
    EXPECT_EQ(packed.size(), 8U);
    // Cut to the length of the text, so a second CR left at the end does not matter.
    EXPECT_EQ(TextFromGsm7(UnpackUssd(packed)).substr(0, text.size()), text);
}

TEST(SeptetPacking, FillBitsAfterAHeader) {
    const Septets septets = *Gsm7FromText(L"third.");
    // One fill bit comes before the first septet: t is 0x74, moved up by one bit to 0xE8.
    const Octets packed = PackSeptets(septets, 1);
    EXPECT_EQ(HexFromOctets(packed), "E8E8B49CEC02");
    EXPECT_EQ(TextFromGsm7(*UnpackSeptets(packed, septets.size(), 1)), L"third.");
}

TEST(SeptetPacking, UnpackingPastTheEndIsRefused) {
    const Octets octets = *OctetsFromHex("E8329B");
    // Three octets are 24 bits: three septets need 21 and fit, four need 28. Fill bits count as
    // well, so three septets after 6 of them need 27 and are refused.
    EXPECT_TRUE(UnpackSeptets(octets, 3).has_value());
    EXPECT_FALSE(UnpackSeptets(octets, 4).has_value());
    EXPECT_FALSE(UnpackSeptets(octets, 3, 6).has_value());
    EXPECT_FALSE(UnpackSeptets({}, 1).has_value());
}

TEST(Ucs2, SurrogatePairsBothWays) {
    // Built from its number as a single wchar_t, which needs a wchar_t wider than 16 bits.
    const std::wstring smile(1, static_cast<wchar_t>(0x1F600));
    // 0x1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00.
    EXPECT_EQ(HexFromOctets(Ucs2FromText(L"€" + smile)), "20ACD83DDE00");
    EXPECT_EQ(TextFromUcs2(*OctetsFromHex("20ACD83DDE00")), L"€" + smile);
    EXPECT_EQ(Ucs2Units(L"a" + smile), 3U);
}

TEST(Ucs2, DamageShowsAsReplacementAndTheRestStays) {
    EXPECT_EQ(TextFromUcs2(*OctetsFromHex("D83D0041")), L"\uFFFDA");
    EXPECT_EQ(TextFromUcs2(*OctetsFromHex("DE000041")), L"\uFFFDA");
    // An odd last octet is dropped without a replacement character.
    EXPECT_EQ(TextFromUcs2(*OctetsFromHex("004100")), L"A");
}

TEST(Hex, RefusesOddLengthsAndNonDigits) {
    EXPECT_THAT(*OctetsFromHex("00aFfF"), ElementsAreArray({0x00, 0xAF, 0xFF}));
    // "0x00" has an even length, so it is the x that gets it refused.
    for (const char* text : {"0", "0G", " 00", "0x00"}) {
        EXPECT_FALSE(OctetsFromHex(text).has_value()) << text;
    }
}

}  // namespace
