/*
 * Turns one line of hex from the stick into a received message, or names the fault that stopped
 * it. DecodeDeliver trims and converts the hex, then Decode takes the fields from one reader, so
 * they must be read in the order in which the PDU lays them out. The caller's struct is filled in
 * only after the last check, so a failed decode leaves it as it was. UtcSeconds then puts time
 * stamps from different zones on one clock.
 */
#include "messages/SmsDeliver.h"

#include "messages/DataCoding.h"
#include "messages/Hex.h"
#include "messages/PduReader.h"
#include "messages/SmsAddress.h"

namespace {

constexpr std::uint8_t kTypeMask = 0x03;  // TP-MTI
constexpr std::uint8_t kDeliver = 0x00;
constexpr std::size_t kTimeStampOctets = 7;

// Two swapped semi-octets: the low nibble is the tens.
int SwappedBcd(std::uint8_t octet) {
    // For example, 0x42 gives 2 * 10 + 4 = 24.
    return (octet & 0x0F) * 10 + (octet >> 4);
}

SmsTime ReadTime(std::span<const std::uint8_t> stamp) {
    SmsTime time;
    // The stamp carries two digits of the year, and they are taken as 20xx.
    time.year = 2000 + SwappedBcd(stamp[0]);
    time.month = SwappedBcd(stamp[1]);
    time.day = SwappedBcd(stamp[2]);
    time.hour = SwappedBcd(stamp[3]);
    time.minute = SwappedBcd(stamp[4]);
    time.second = SwappedBcd(stamp[5]);
    // Bit 3 of the zone's first semi-octet is its sign.
    const int quarters = (stamp[6] & 0x07) * 10 + (stamp[6] >> 4);
    // 0x80 gives 8 quarters, two hours east. 0x8A has the sign bit set and gives -(2 * 10 + 8) =
    // -28, seven hours west.
    time.zoneQuarters = (stamp[6] & 0x08) != 0 ? -quarters : quarters;
    return time;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    // A first non-blank was found, so the search from the end finds one too.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

PduFault Decode(CPduReader& reader, SmsDeliver& out) {
    const std::optional<std::wstring> centre = ReadServiceCentre(reader);
    const std::optional<std::uint8_t> first = reader.Octet();
    if (!centre || !first) {
        return PduFault::Short;
    }
    if ((*first & kTypeMask) != kDeliver) {
        return PduFault::NotDeliver;
    }
    const std::optional<std::wstring> sender = ReadAddress(reader);
    // The protocol identifier is not used; it is read to bring the reader to the coding octet.
    const std::optional<std::uint8_t> protocol = reader.Octet();
    const std::optional<std::uint8_t> dcs = reader.Octet();
    const auto stamp = reader.Take(kTimeStampOctets);
    const std::optional<std::uint8_t> length = reader.Octet();
    if (!sender || !protocol || !dcs || !stamp || !length) {
        return PduFault::Short;
    }
    const std::optional<DataCoding> coding = SmsDataCoding(*dcs);
    if (!coding) {
        return PduFault::BadCoding;
    }
    std::optional<UserData> data =
        ReadUserData(reader.Rest(), *length, (*first & kUserDataHeaderIndicator) != 0, coding->alphabet);
    // ReadUserData also gives nothing for a header that does not fit, so this fault covers that
    // case as well.
    if (!data) {
        return PduFault::LengthPastEnd;
    }
    out.serviceCentre = *centre;
    out.sender = *sender;
    out.sent = ReadTime(*stamp);
    out.text = std::move(data->text);
    out.part = data->part;
    return PduFault::None;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long long DaysFromCivil(int year, int month, int day) {
    // The year is counted from March, which puts the leap day last. 1970-01-01 becomes day 306 of
    // 1969: era 4, year 369, day of era 135080, and 584388 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<long long>(era) * 146097 + dayOfEra - 719468;
}

}  // namespace

long long SmsTime::UtcSeconds() const {
    const long long local = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    // East is positive, so the zone is taken off: 12:00 at 8 quarters is 10:00 UTC.
    return local - zoneQuarters * 15LL * 60;
}

std::wstring PduFaultText(PduFault fault) {
    switch (fault) {
        case PduFault::None:
            return L"";
        case PduFault::NotHex:
            return L"the message is not in hexadecimal";
        case PduFault::Short:
            return L"the message ends before its header does";
        case PduFault::LengthPastEnd:
            return L"the message's text runs past its end";
        case PduFault::NotDeliver:
            return L"the message is not a received message";
        case PduFault::BadCoding:
            return L"the message's text is compressed, which is not supported";
    }
    return L"";
}

PduFault DecodeDeliver(std::string_view hex, SmsDeliver& out) {
    const std::optional<Octets> octets = OctetsFromHex(Trimmed(hex));
    if (!octets) {
        return PduFault::NotHex;
    }
    CPduReader reader(*octets);
    return Decode(reader, out);
}
