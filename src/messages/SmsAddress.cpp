/*
 * Reads and writes the telephone number fields of a PDU. Both kinds of field hold a length, a type
 * octet and digits packed two to an octet, but the service centre's length counts octets and the
 * other address's counts digits. The readers return nothing when the PDU ends too early. The
 * writers check nothing themselves: numbers have to pass IsDialableNumber first, as other
 * characters or an overlong number would give a wrong field.
 */
#include "messages/SmsAddress.h"

#include "messages/Gsm7.h"
#include "messages/SeptetPacking.h"

namespace {

constexpr std::uint8_t kInternational = 0x91;  // extension bit, international number, ISDN plan
constexpr std::uint8_t kUnknownIsdn = 0x81;
constexpr unsigned kTypeInternational = 1;
constexpr unsigned kTypeAlphanumeric = 5;
constexpr std::size_t kMaxDigits = 20;

// Semi-octets, low nibble first; 0xF fills an odd count. Extended digits as the standard has them.
std::wstring Digits(std::span<const std::uint8_t> octets, std::size_t count) {
    static constexpr wchar_t kDigits[] = L"0123456789*#abc";
    std::wstring digits;
    for (std::size_t n = 0; n < count; ++n) {
        // The octets 0x21 0x43 read as 1234.
        const unsigned nibble = n % 2 == 0 ? octets[n / 2] & 0x0F : octets[n / 2] >> 4;
        // Stopping at the filler also keeps the index within the fifteen characters of kDigits.
        if (nibble == 0x0F) {
            break;
        }
        digits.push_back(kDigits[nibble]);
    }
    return digits;
}

// Bits 4 to 6 hold the type: 0x91 gives 1, 0x81 gives 0.
unsigned NumberType(std::uint8_t type) {
    return (type >> 4) & 0x07;
}

Octets SemiOctets(std::wstring_view digits) {
    // Starting from 0xFF leaves the filler in place when the count is odd: 123 becomes 0x21 0xF3.
    Octets octets((digits.size() + 1) / 2, 0xFF);
    for (std::size_t n = 0; n < digits.size(); ++n) {
        const auto digit = static_cast<std::uint8_t>(digits[n] - L'0');
        std::uint8_t& octet = octets[n / 2];
        octet = n % 2 == 0 ? static_cast<std::uint8_t>((octet & 0xF0) | digit)
                           : static_cast<std::uint8_t>((octet & 0x0F) | digit << 4);
    }
    return octets;
}

std::wstring_view DigitsOf(std::wstring_view number) {
    return !number.empty() && number.front() == L'+' ? number.substr(1) : number;
}

std::uint8_t TypeOf(std::wstring_view number) {
    return !number.empty() && number.front() == L'+' ? kInternational : kUnknownIsdn;
}

}  // namespace

std::optional<std::wstring> ReadServiceCentre(CPduReader& reader) {
    const std::optional<std::uint8_t> length = reader.Octet();
    if (!length) {
        return std::nullopt;
    }
    // A length of zero means no centre is given, and no type octet follows. Returning here also
    // ensures that the field below has a first octet.
    if (*length == 0) {
        return std::wstring();
    }
    const auto field = reader.Take(*length);
    if (!field) {
        return std::nullopt;
    }
    const std::uint8_t type = (*field)[0];
    // The length includes the type octet, hence the minus one. It cannot tell an odd digit count,
    // so twice the octets are asked for and the filler ends the number.
    const std::wstring digits = Digits(field->subspan(1), (field->size() - 1) * 2);
    return NumberType(type) == kTypeInternational ? L"+" + digits : digits;
}

std::optional<std::wstring> ReadAddress(CPduReader& reader) {
    const std::optional<std::uint8_t> digitCount = reader.Octet();
    const std::optional<std::uint8_t> type = reader.Octet();
    if (!digitCount || !type) {
        return std::nullopt;
    }
    // Rounded up to whole octets: 11 digits take 6.
    const auto field = reader.Take((*digitCount + 1U) / 2);
    if (!field) {
        return std::nullopt;
    }
    // A name of ten characters takes 70 bits, so 18 semi-octets, and 18 * 4 / 7 gives ten again.
    if (NumberType(*type) == kTypeAlphanumeric) {
        // The length counts the semi-octets the packed text takes.
        const std::optional<Septets> septets = UnpackSeptets(*field, *digitCount * 4U / 7);
        // The field has at least *digitCount * 4 bits, so the unpacking always has a result.
        return TextFromGsm7(*septets);
    }
    const std::wstring digits = Digits(*field, *digitCount);
    return NumberType(*type) == kTypeInternational ? L"+" + digits : digits;
}

bool IsDialableNumber(std::wstring_view number) {
    const std::wstring_view digits = DigitsOf(number);
    // The plus is not counted among the twenty digits, and a plus alone is refused.
    if (digits.empty() || digits.size() > kMaxDigits) {
        return false;
    }
    for (const wchar_t c : digits) {
        if (c < L'0' || c > L'9') {
            return false;
        }
    }
    return true;
}

Octets ServiceCentreField(std::wstring_view number) {
    // A single zero octet, the form ReadServiceCentre reads back as an empty number.
    if (number.empty()) {
        return {0};
    }
    const Octets digits = SemiOctets(DigitsOf(number));
    // Counts octets, the type included: +491234 has three octets of digits, so the length is 4.
    Octets field{static_cast<std::uint8_t>(digits.size() + 1), TypeOf(number)};
    field.insert(field.end(), digits.begin(), digits.end());
    return field;
}

Octets DestinationField(std::wstring_view number) {
    const std::wstring_view digits = DigitsOf(number);
    // Counts digits, without the type or the filler: +491234 gives 6.
    Octets field{static_cast<std::uint8_t>(digits.size()), TypeOf(number)};
    const Octets packed = SemiOctets(digits);
    field.insert(field.end(), packed.begin(), packed.end());
    return field;
}
