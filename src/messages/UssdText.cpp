/*
 * Turns USSD codes into the commands that carry them, and answers back into readable characters.
 * For an answer, the coding scheme picks the alphabet; 7-bit text then depends on the form and the
 * character set, while UCS2 and 8-bit text is read as hexadecimal. For a request,
 * UssdRequestCommand relies on its caller having passed the code through IsUssdCode first. The
 * functions share no state: form and character set come in as arguments.
 */
#include "messages/UssdText.h"

#include "messages/DataCoding.h"
#include "messages/Gsm7.h"
#include "messages/Hex.h"
#include "messages/SeptetPacking.h"
#include "messages/Ucs2.h"
#include "win32/Text.h"

namespace {

constexpr std::size_t kMaxCodeLength = 160;
// 27.007's names are short ("8859-1", "PCCP437"); more is no name.
constexpr std::size_t kMaxCharsetName = 16;
// A language named before the text: two letters and a CR in 7-bit text, two packed septets in two
// octets before UCS2 text.
constexpr std::size_t kGsm7LanguageCharacters = 3;
constexpr std::size_t kUcs2LanguageOctets = 2;

// Only the first name is folded to upper case, so the second must be given in upper case, as the
// literals compared here are.
bool IsEqualCharset(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
        if (c != b[i]) {
            return false;
        }
    }
    return true;
}

// A Latin-1 octet has the value of its Unicode character, 0xE9 being é, so widening is the whole
// conversion.
std::wstring LatinOne(std::span<const std::uint8_t> octets) {
    return std::wstring(octets.begin(), octets.end());
}

// 7-bit text as the character set writes it.
std::wstring PlainText(std::string_view text, std::string_view charset) {
    if (IsEqualCharset(charset, "UCS2")) {
        // Text that is no hexadecimal falls through to the UTF-8 reading at the end.
        if (const std::optional<Octets> octets = OctetsFromHex(text)) {
            return TextFromUcs2(*octets);
        }
    } else if (IsEqualCharset(charset, "GSM")) {
        const Septets septets(text.begin(), text.end());
        return TextFromGsm7(septets);
    } else if (IsEqualCharset(charset, "8859-1")) {
        // Viewed as unsigned octets, since a signed char of 0x80 or above would widen to a wrong
        // character.
        return LatinOne(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    return tovisk::win32::FromUtf8(text);
}

std::wstring Gsm7Text(std::string_view text, UssdForm form, std::string_view charset) {
    if (form == UssdForm::Packed) {
        if (const std::optional<Octets> octets = OctetsFromHex(text)) {
            return TextFromGsm7(UnpackUssd(*octets));
        }
    }
    return PlainText(text, charset);
}

}  // namespace

std::optional<std::wstring> DecodeUssdText(std::string_view text, std::uint8_t dcs, UssdForm form,
                                           std::string_view charset) {
    const std::optional<DataCoding> coding = UssdDataCoding(dcs);
    if (!coding) {
        return std::nullopt;
    }
    if (coding->alphabet == Alphabet::Gsm7) {
        std::wstring decoded = Gsm7Text(text, form, charset);
        if (coding->languagePrefix) {
            // An answer shorter than the prefix becomes empty.
            decoded.erase(0, std::min(decoded.size(), kGsm7LanguageCharacters));
        }
        return decoded;
    }
    // UCS2 and 8-bit strings come as hexadecimal whatever the character set; one that does not is
    // shown as it came.
    const std::optional<Octets> octets = OctetsFromHex(text);
    if (!octets) {
        return tovisk::win32::FromUtf8(text);
    }
    std::span<const std::uint8_t> data(*octets);
    if (coding->alphabet == Alphabet::EightBit) {
        return LatinOne(data);
    }
    if (coding->languagePrefix) {
        // A single octet gives an empty span; an offset past the end would be undefined behaviour.
        data = data.subspan(std::min(data.size(), kUcs2LanguageOctets));
    }
    return TextFromUcs2(data);
}

bool IsUssdCode(std::wstring_view code) {
    if (code.empty() || code.size() > kMaxCodeLength) {
        return false;
    }
    for (const wchar_t c : code) {
        if (!(c >= L'0' && c <= L'9') && c != L'*' && c != L'#' && c != L'+') {
            return false;
        }
    }
    return true;
}

std::string UssdRequestCommand(std::wstring_view code, UssdForm form, std::string_view charset) {
    std::string text;
    if (form == UssdForm::Packed) {
        // The characters IsUssdCode accepts all exist in the GSM alphabet, so the conversion has a
        // value to dereference. The five septets of *100# take 35 bits, hence five octets and ten
        // hexadecimal digits.
        text = HexFromOctets(PackUssd(*Gsm7FromText(code)));
    } else if (IsEqualCharset(charset, "UCS2")) {
        // Two octets a character: *100# becomes 002A0031003000300023.
        text = HexFromOctets(Ucs2FromText(code));
    } else {
        // Narrowing loses nothing, as an accepted code is plain ASCII.
        text.assign(code.begin(), code.end());
    }
    return "AT+CUSD=1,\"" + text + "\"," + std::to_string(kUssdDcs) + "\r\n";
}

std::optional<std::string> ParseCharacterSet(std::string_view line) {
    constexpr std::string_view kPrefix = "+CSCS:";
    const std::size_t start = line.find(kPrefix);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = line.substr(start + kPrefix.size());
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    // The answer names one set in quotes; the test form's list begins with a parenthesis.
    if (rest.size() < 2 || rest.front() != '"') {
        return std::nullopt;
    }
    const std::size_t close = rest.find('"', 1);
    // A close at 1 means an empty name. For "IRA" the close is at 4, and the name is the three
    // characters before it.
    if (close == std::string_view::npos || close == 1 || close > kMaxCharsetName) {
        return std::nullopt;
    }
    const std::string_view name = rest.substr(1, close - 1);
    for (const char c : name) {
        const bool allowed =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        if (!allowed) {
            return std::nullopt;
        }
    }
    return std::string(name);
}
