// Received messages decoded from their PDUs, and messages to send encoded as parts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/Hex.h"
#include "messages/Inbox.h"
#include "messages/PduReader.h"
#include "messages/SmsDeliver.h"
#include "messages/SmsSubmit.h"

namespace {

// One PDU and what decoding it must give. The clause names the part of the standard and is printed
// when the row fails.
struct DeliverRow {
    const char* clause;
    const char* pdu;
    std::wstring serviceCentre;
    std::wstring sender;
    std::wstring text;
    SmsTime sent;
};

TEST(SmsDeliver, DecodesEachAlphabetAndAddressKind) {
    // wchar_t has 32 bits on Linux, so U+1F600 is a single character here, while the PDU carries
    // it as the pair D83D DE00. The decoder must join the two: 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
    const std::wstring smile(1, static_cast<wchar_t>(0x1F600));
    // The last number of a time is its zone in quarter hours, negative west of UTC: -20 is five
    // hours behind, so 23:59:59 on 31 December 2023 is 04:59:59 UTC on 1 January 2024.
    const DeliverRow rows[] = {
        {"23.040 9.2.2.1 SMS-DELIVER, international sender, 7-bit",
         "07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07",
         L"+31624000000",
         L"+31641600986",
         L"How are you?",
         {2002, 8, 26, 19, 37, 41, 0}},
        {"23.038 6.2.1.1 7-bit with extension characters",
         "0891945102000000F0040D91947116325476F800004230504170038019C3F79CAE03D53665D0860797BFDBEF8D0FB441E13"
         "729",
         L"+4915200000000",
         L"+4917612345678",
         L"Cost: 5€ [promo] {x}",
         {2024, 3, 5, 14, 7, 30, 8}},
        {"23.040 9.1.2.5 alphanumeric sender, zone west of UTC",
         "0891945102000000F0040ED0D637396C7EBBCB00003221133295950A02C834",
         L"+4915200000000",
         L"Vodafone",
         L"Hi",
         {2023, 12, 31, 23, 59, 59, -20}},
        {"23.038 4 UCS2 with a surrogate pair, no service centre, national sender",
         "00040A816021436587000842305041700380160047007200FC00DF00650020D83DDE000020006F006B",
         L"",
         L"0612345678",
         L"Grüße " + smile + L" ok",
         {2024, 3, 5, 14, 7, 30, 8}},
        {"23.038 4 8-bit data",
         "0891945102000000F0040D91947116325476F80004423050417003800348E921",
         L"+4915200000000",
         L"+4917612345678",
         L"Hé!",
         {2024, 3, 5, 14, 7, 30, 8}},
    };
    for (const DeliverRow& row : rows) {
        // A fresh message for each row, so no field left from the row before can satisfy an
        // expectation.
        SmsDeliver message;
        ASSERT_EQ(DecodeDeliver(row.pdu, message), PduFault::None) << row.clause;
        EXPECT_EQ(message.serviceCentre, row.serviceCentre) << row.clause;
        EXPECT_EQ(message.sender, row.sender) << row.clause;
        EXPECT_EQ(message.text, row.text) << row.clause;
        // The instant and the zone are compared apart, because two different local times with
        // different zones can be the same instant.
        EXPECT_EQ(message.sent.UtcSeconds(), row.sent.UtcSeconds()) << row.clause;
        EXPECT_EQ(message.sent.zoneQuarters, row.sent.zoneQuarters) << row.clause;
        // None of these messages has a concatenation header, so part must stay unset and not hold
        // zeros.
        EXPECT_FALSE(message.part.has_value()) << row.clause;
    }
}

TEST(SmsDeliver, ReadsTheConcatenationHeader) {
    SmsDeliver message;
    ASSERT_EQ(
        DecodeDeliver("0891945102000000F0440D91947116325476F80000423050417023800D0500032A0303E8E8B49CEC02",
                      message),
        PduFault::None);
    // The header shares the user data with the text, so its octets must not show up as characters,
    // and the 7-bit text has to be read from the septet boundary after the header.
    EXPECT_EQ(message.text, L"third.");
    ASSERT_TRUE(message.part.has_value());
    EXPECT_EQ(message.part->reference, 0x2AU);
    EXPECT_EQ(message.part->total, 3U);
    EXPECT_EQ(message.part->sequence, 3U);
    // 23.040 9.2.3.24.8: a 16-bit reference, in UCS2.
    ASSERT_EQ(
        DecodeDeliver("0891945102000000F0440D91947116325476F80008423050417003800B0608041234020204160032",
                      message),
        PduFault::None);
    EXPECT_EQ(message.text, L"Ж2");
    ASSERT_TRUE(message.part.has_value());
    // The reference is two octets here, so total and sequence sit one octet later than in the
    // 8-bit form.
    EXPECT_EQ(message.part->reference, 0x1234U);
    EXPECT_EQ(message.part->sequence, 2U);
}

struct MalformedRow {
    const char* what;
    const char* pdu;
    PduFault fault;
};

TEST(SmsDeliver, RefusesMalformedPdus) {
    // The hexadecimal check covers the whole string before anything is parsed: the row ending in
    // ZZ also stops within the sender, yet gives NotHex, while the same text with valid digits
    // gives Short. Short means that the fixed fields run out, LengthPastEnd that a stated length
    // reaches beyond what holds it.
    const MalformedRow rows[] = {
        {"empty", "", PduFault::Short},
        {"odd length", "079", PduFault::NotHex},
        {"not hexadecimal", "07911326040000F0040B9113466100ZZ", PduFault::NotHex},
        {"service centre past the end", "0791132604", PduFault::Short},
        {"ends in the sender", "07911326040000F0040B9113466100", PduFault::Short},
        {"ends in the time stamp", "07911326040000F0040B911346610089F6000020806291", PduFault::Short},
        {"user data length past the end", "07911326040000F0040B911346610089F60000208062917314080CC8F71D",
         PduFault::LengthPastEnd},
        {"header length past the user data",
         "0891945102000000F0440D91947116325476F80004423050417003800309000341", PduFault::LengthPastEnd},
        {"header element past the header", "0891945102000000F0440D91947116325476F8000442305041700380030200",
         PduFault::LengthPastEnd},
        {"a submit, not a deliver", "0011000D91947116325476F80000AA0AE8329BFD4697D9EC37",
         PduFault::NotDeliver},
        {"compressed text", "07911326040000F0040B911346610089F60020208062917314080CC8F71D14969741F977FD07",
         PduFault::BadCoding},
    };
    for (const MalformedRow& row : rows) {
        SmsDeliver message;
        EXPECT_EQ(DecodeDeliver(row.pdu, message), row.fault) << row.what;
        // Every fault listed here also needs a text to show the user, so a new fault needs one as
        // well.
        EXPECT_FALSE(PduFaultText(row.fault).empty()) << row.what;
    }
}

// A part header that names part 0, or part 4 of 3, is ignored: the text stays a message alone.
TEST(SmsDeliver, IgnoresImpossiblePartNumbers) {
    // The third header numbers its part 1 of a total of 0, which is just as impossible. In all
    // three the header is still removed from the text, leaving only "A".
    for (const char* pdu : {"0891945102000000F0440D91947116325476F8000442305041700380070500032A030041",
                            "0891945102000000F0440D91947116325476F8000442305041700380070500032A030441",
                            "0891945102000000F0440D91947116325476F8000442305041700380070500032A000141"}) {
        SmsDeliver message;
        ASSERT_EQ(DecodeDeliver(pdu, message), PduFault::None) << pdu;
        EXPECT_FALSE(message.part.has_value()) << pdu;
        EXPECT_EQ(message.text, L"A") << pdu;
    }
}

// Puts a decoded PDU at a place as if a listing had found it there. A PDU that does not decode
// fails the test but still yields an entry.
StoredMessage Stored(const char* store, int index, const char* pdu) {
    StoredMessage stored{{store, index}, {}};
    EXPECT_EQ(DecodeDeliver(pdu, stored.message), PduFault::None) << pdu;
    return stored;
}

// The three parts belong to one message and are told apart by sequence number. Their texts keep
// the blank at the cut, so joining them needs no separator.
constexpr const char* kPart1 =
    "0891945102000000F0440D91947116325476F8000042305041700380130500032A03018C69F99C0E8287E5741608";
constexpr const char* kPart2 =
    "0891945102000000F0440D91947116325476F8000042305041701380140500032A0302E6E5F1DB4D06C1C3723A0B04";
constexpr const char* kPart3 =
    "0891945102000000F0440D91947116325476F80000423050417023800D0500032A0303E8E8B49CEC02";
// Two messages without a part header, which must never be joined to others.
constexpr const char* kAlone2002 =
    "07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07";
constexpr const char* kAlone2023 = "0891945102000000F0040ED0D637396C7EBBCB00003221133295950A02C834";

TEST(Inbox, JoinsPartsStoredInTheWrongOrder) {
    // Stored as part 3, 1, 2 and spread over two stores, so neither the storage order nor the
    // store may decide what belongs together.
    const std::vector<StoredMessage> stored = {Stored("SM", 4, kPart3), Stored("SM", 1, kPart1),
                                               Stored("ME", 0, kPart2)};
    const std::vector<InboxMessage> inbox = AssembleInbox(stored);
    ASSERT_EQ(inbox.size(), 1U);
    EXPECT_EQ(inbox[0].text, L"First part, second part, third.");
    EXPECT_TRUE(inbox[0].complete);
    EXPECT_EQ(inbox[0].sent.second, 30);
    // The places follow the part order, not the order of storing. All three are needed, since
    // deleting the message means deleting each part where it lies.
    EXPECT_THAT(inbox[0].places,
                testing::ElementsAre(StorePlace{"SM", 1}, StorePlace{"ME", 0}, StorePlace{"SM", 4}));
}

TEST(Inbox, ShowsWhatArrivedOfAMessageWithAMissingPart) {
    // A gap shows as one mark wherever it falls: in the middle, at the end or at the start. With
    // only part 3 present, parts 1 and 2 are both missing, and a single mark still stands for the
    // two.
    for (const auto& [parts, text] :
         {std::pair{std::vector{kPart1, kPart3}, std::wstring(L"First part, […]third.")},
          std::pair{std::vector{kPart1, kPart2}, std::wstring(L"First part, second part, […]")},
          std::pair{std::vector{kPart3}, std::wstring(L"[…]third.")}}) {
        std::vector<StoredMessage> stored;
        for (const char* pdu : parts) {
            // The index is the count stored so far, so the parts get places 0, 1 and so on.
            stored.push_back(Stored("SM", static_cast<int>(stored.size()), pdu));
        }
        const std::vector<InboxMessage> inbox = AssembleInbox(stored);
        ASSERT_EQ(inbox.size(), 1U);
        EXPECT_EQ(inbox[0].text, text);
        EXPECT_FALSE(inbox[0].complete);
    }
}

TEST(Inbox, NewestFirstAcrossZones) {
    // Given as oldest, newest, middle, so neither the given order nor its reverse is right. The
    // lone first part also counts as a message and is sorted by its own time.
    const std::vector<StoredMessage> stored = {Stored("SM", 0, kAlone2002), Stored("ME", 1, kPart1),
                                               Stored("ME", 2, kAlone2023)};
    const std::vector<InboxMessage> inbox = AssembleInbox(stored);
    ASSERT_EQ(inbox.size(), 3U);
    EXPECT_EQ(inbox[0].places.front(), (StorePlace{"ME", 1}));
    EXPECT_EQ(inbox[1].sender, L"Vodafone");
    EXPECT_EQ(inbox[2].sender, L"+31641600986");
}

// The TPDU's user data as a receiver reads it: skips the submit's header fields.
UserData SubmittedData(const SubmitPdu& pdu, Alphabet alphabet) {
    const Octets octets = *OctetsFromHex(pdu.hex);
    CPduReader reader(octets);
    const std::uint8_t centre = *reader.Octet();
    // The first octet tells how many octets of service centre follow; 0 means that none is given.
    reader.Take(centre);
    // tpduOctets leaves out the service centre and its length octet, because the send command
    // counts only the rest.
    EXPECT_EQ(octets.size() - 1 - centre, pdu.tpduOctets);
    const std::uint8_t first = *reader.Octet();
    reader.Octet();  // message reference
    const std::uint8_t digits = *reader.Octet();
    // One octet for the kind of number, then two digits to an octet, rounded up: 13 digits take 1
    // + 7 octets, 10 digits take 1 + 5.
    reader.Take(1 + (digits + 1U) / 2);
    reader.Take(3);  // protocol, coding, validity
    // Counts septets for 7-bit text and octets otherwise, so it cannot be checked against the
    // remaining octets without knowing the alphabet, which the caller supplies.
    const std::uint8_t length = *reader.Octet();
    return *ReadUserData(reader.Rest(), length, (first & kUserDataHeaderIndicator) != 0, alphabet);
}

TEST(SmsSubmit, ShortMessagesInOnePdu) {
    // Starts as a fault, so None afterwards shows that a successful call sets it.
    SubmitFault fault = SubmitFault::Empty;
    std::vector<SubmitPdu> pdus = EncodeSubmit({L"+4917612345678", L"hellohello", L"", 0}, fault);
    EXPECT_EQ(fault, SubmitFault::None);
    ASSERT_EQ(pdus.size(), 1U);
    EXPECT_EQ(pdus[0].hex, "0011000D91947116325476F80000AA0AE8329BFD4697D9EC37");
    // The hex has 25 octets; without the leading 00 for no service centre, 24 remain.
    EXPECT_EQ(pdus[0].tpduOctets, 24U);
    pdus = EncodeSubmit({L"0612345678", L"Ж", L"", 0}, fault);
    ASSERT_EQ(pdus.size(), 1U);
    EXPECT_EQ(pdus[0].hex, "0011000A8160214365870008AA020416");
    pdus = EncodeSubmit({L"0612345678", L"hi", L"+31624000000", 0}, fault);
    ASSERT_EQ(pdus.size(), 1U);
    EXPECT_EQ(pdus[0].hex.substr(0, 16), "07911326040000F0");
    // The service centre takes 16 hex digits, that is 8 octets with its length, and these are not
    // counted.
    EXPECT_EQ(pdus[0].tpduOctets, pdus[0].hex.size() / 2 - 8);
}

// The alphabet is the one the encoder must choose by itself; the test uses it to read the parts
// back, so a wrong choice shows as garbled text.
struct SplitRow {
    const char* clause;
    std::wstring text;
    std::size_t parts;
    Alphabet alphabet;
};

TEST(SmsSubmit, SplitsLongTextIntoParts) {
    // A message holds 140 octets: 160 septets or 70 UCS2 units. In a part, the 6-octet header
    // leaves 153 septets or 67 units.
    const std::wstring smile(1, static_cast<wchar_t>(0x1F600));
    // 80 euro signs take 160 septets, so one more letter makes 161 and a second part. After 152
    // letters a euro sign would fill septets 153 and 154, so the first part stops at 152 and the
    // second holds 10. 135 UCS2 units split as 67, 67 and 1. The smile needs units 67 and 68, so
    // it moves whole into the second part.
    const SplitRow rows[] = {
        {"23.040 9.2.3.24.1 160 septets fit one message", std::wstring(160, L'a'), 1, Alphabet::Gsm7},
        {"23.040 9.2.3.24.1 161 septets take two parts", std::wstring(161, L'a'), 2, Alphabet::Gsm7},
        {"23.040 9.2.3.24.1 extension characters count twice", std::wstring(80, L'€') + L"a", 2,
         Alphabet::Gsm7},
        {"23.040 9.2.3.24.1 an escape is never cut from its code",
         std::wstring(152, L'a') + std::wstring(5, L'€'), 2, Alphabet::Gsm7},
        {"23.038 4 UCS2 for text outside the alphabet, 70 fit one", std::wstring(70, L'Ж'), 1,
         Alphabet::Ucs2},
        {"23.040 9.2.3.24.1 UCS2 in parts of 67", std::wstring(135, L'Ж'), 3, Alphabet::Ucs2},
        {"23.040 9.2.3.24.1 a surrogate pair is never cut", std::wstring(66, L'Ж') + smile + L"ЖЖЖ", 2,
         Alphabet::Ucs2},
    };
    for (const SplitRow& row : rows) {
        SubmitFault fault = SubmitFault::Empty;
        // The reference 7 comes from the caller and must appear in each part, as it is what lets
        // the receiver join them.
        const std::vector<SubmitPdu> pdus = EncodeSubmit({L"+4917612345678", row.text, L"", 7}, fault);
        ASSERT_EQ(pdus.size(), row.parts) << row.clause;
        std::wstring joined;
        for (std::size_t n = 0; n < pdus.size(); ++n) {
            const UserData data = SubmittedData(pdus[n], row.alphabet);
            joined += data.text;
            // A text that fits one message must carry no part header, which would only cost room.
            ASSERT_EQ(data.part.has_value(), row.parts > 1) << row.clause;
            if (data.part) {
                EXPECT_EQ(data.part->reference, 7U) << row.clause;
                EXPECT_EQ(data.part->total, row.parts) << row.clause;
                // Sequence numbers count from 1; a part 0 is ignored on receipt.
                EXPECT_EQ(data.part->sequence, n + 1) << row.clause;
            }
        }
        // Joining the parts gives back the exact text, so no character is lost, doubled or split
        // at a cut.
        EXPECT_EQ(joined, row.text) << row.clause;
    }
}

TEST(SmsSubmit, RefusesWhatCannotBeSent) {
    struct Row {
        SubmitRequest request;
        SubmitFault fault;
    };
    // The long number has 21 digits, one more than an address may have. The long text fills
    // exactly 256 parts of 153 septets, and the one-octet total can name no more than 255.
    const Row rows[] = {
        {{L"", L"hi", L"", 0}, SubmitFault::BadRecipient},
        {{L"+49 176", L"hi", L"", 0}, SubmitFault::BadRecipient},
        {{L"123\"\r\nATD", L"hi", L"", 0}, SubmitFault::BadRecipient},
        {{L"123456789012345678901", L"hi", L"", 0}, SubmitFault::BadRecipient},
        {{L"+49176", L"hi", L"+49x", 0}, SubmitFault::BadServiceCentre},
        {{L"+49176", L"", L"", 0}, SubmitFault::Empty},
        {{L"+49176", std::wstring(256 * 153, L'a'), L"", 0}, SubmitFault::TooLong},
    };
    for (const Row& row : rows) {
        // Starts as None, so the refusal itself must set the fault; an empty result alone would
        // not tell why.
        SubmitFault fault = SubmitFault::None;
        EXPECT_TRUE(EncodeSubmit(row.request, fault).empty());
        EXPECT_EQ(fault, row.fault);
        EXPECT_FALSE(SubmitFaultText(fault).empty());
    }
}

}  // namespace
