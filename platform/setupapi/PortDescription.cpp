/*
 * Turns a tty's property map into the text the port is listed under. DescribePort reads the vendor
 * id first; for the two supported makers it asks IsControlPort, which gathers a Verdict from
 * several kinds of evidence and stops at the first that is not Unknown. A Control verdict gives
 * the maker's fixed description, and every other case falls to PlainDescription, which works from
 * the model and interface names. Nothing here keeps state, so the same properties give the same
 * description.
 */
#include "setupapi/PortDescription.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <string_view>

#include "setupapi/ControlPortTable.h"
#include "win32/Text.h"

namespace tovisk::setupapi {
namespace {

// Unknown passes the question to the next source of evidence, while NotControl settles it: a port
// ruled out by a hint is not brought back by the product table.
enum class Verdict { Unknown, Control, NotControl };

// The view points into the map's own string, so it must not outlive the map. A missing key and an
// empty value look the same to callers.
std::string_view Value(const PortProperties& properties, std::string_view key) {
    auto found = properties.find(key);
    return found == properties.end() ? std::string_view{} : std::string_view{found->second};
}

// An earlier key wins; an empty value counts as absent and lets the next key be tried.
std::string_view FirstOf(const PortProperties& properties, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        std::string_view value = Value(properties, key);
        if (!value.empty()) {
            return value;
        }
    }
    return {};
}

bool IsSet(const PortProperties& properties, std::string_view key) {
    return Value(properties, key) == "1";
}

// Changes ASCII letters only, so the bytes of a UTF-8 sequence pass through intact.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return lower;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    // The last search cannot fail, because a non-space character was found above: " ab " has first
    // 1 and last 2, which gives length 2.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// USB descriptors and udev give numbers as hex digits ("02", "ff"); -1 when there is none.
int HexNumber(std::string_view text) {
    unsigned number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, 16);
    // The digits must fill the whole text: "02" gives 2, but "0x02" stops at the x and gives -1,
    // as does empty text. The upper bound keeps the cast to int lossless.
    bool whole = error == std::errc{} && end == text.data() + text.size() && number <= 0xffff;
    return whole ? static_cast<int>(number) : -1;
}

Verdict FromModemManagerHints(const PortProperties& properties) {
    // Tested before the other roles, so a port marked both primary and PPP still counts as the
    // control port.
    if (IsSet(properties, "ID_MM_PORT_TYPE_AT_PRIMARY")) {
        return Verdict::Control;
    }
    for (std::string_view key : {"ID_MM_PORT_TYPE_AT_SECONDARY", "ID_MM_PORT_TYPE_AT_PPP",
                                 "ID_MM_PORT_TYPE_QCDM", "ID_MM_PORT_TYPE_GPS", "ID_MM_PORT_IGNORE"}) {
        if (IsSet(properties, key)) {
            return Verdict::NotControl;
        }
    }
    return Verdict::Unknown;
}

// Newer Huawei firmwares tell the port's role in the interface triple of their vendor class:
// in subclass 01 or 02, protocol 02 is the PC UI and the others are modem, GPS or diagnostics.
Verdict FromHuaweiInterfaceClass(const PortProperties& properties) {
    if (HexNumber(Value(properties, "bInterfaceClass")) != 0xff) {
        return Verdict::Unknown;
    }
    int subClass = HexNumber(Value(properties, "bInterfaceSubClass"));
    if (subClass != 1 && subClass != 2) {
        return Verdict::Unknown;
    }
    // Class ff with subclass 02 and protocol 02 is Control, with protocol 01 NotControl. A
    // protocol that cannot be read is -1 here and so gives NotControl too.
    return HexNumber(Value(properties, "bInterfaceProtocol")) == 2 ? Verdict::Control : Verdict::NotControl;
}

// Some Huawei firmwares name their interfaces: "pcui" for the control port, "modem" for data.
Verdict FromHuaweiInterfaceString(const PortProperties& properties) {
    std::string name = Lower(Value(properties, "interface"));
    if (name.find("pcui") != std::string::npos) {
        return Verdict::Control;
    }
    if (name.find("modem") != std::string::npos) {
        return Verdict::NotControl;
    }
    return Verdict::Unknown;
}

// The vendor must already be in lower case, as DescribePort passes it, because the rows are
// compared exactly.
Verdict FromControlInterfaceTable(const PortProperties& properties, std::string_view vendor) {
    std::string product = Lower(FirstOf(properties, {"ID_MODEL_ID", "idProduct"}));
    int interfaceNumber = HexNumber(FirstOf(properties, {"ID_USB_INTERFACE_NUM", "bInterfaceNumber"}));
    for (const ControlInterface& row : kControlInterfaces) {
        if (row.vendor == vendor && row.product == product) {
            // The first row for the product decides for all its interfaces: the one numbered in
            // the row is Control, the others NotControl.
            return row.interfaceNumber == interfaceNumber ? Verdict::Control : Verdict::NotControl;
        }
    }
    return Verdict::Unknown;
}

// The most direct evidence decides: ModemManager's hints, then what the port says of itself,
// then the product table. A port nothing speaks for is not taken for a control port.
bool IsControlPort(const PortProperties& properties, std::string_view vendor) {
    Verdict verdict = FromModemManagerHints(properties);
    // Class and name are read this way for Huawei only; a ZTE port goes from the hints straight to
    // the table.
    if (verdict == Verdict::Unknown && vendor == kHuaweiVendor) {
        verdict = FromHuaweiInterfaceClass(properties);
        if (verdict == Verdict::Unknown) {
            verdict = FromHuaweiInterfaceString(properties);
        }
    }
    if (verdict == Verdict::Unknown) {
        verdict = FromControlInterfaceTable(properties, vendor);
    }
    return verdict == Verdict::Control;
}

// udev's encoded strings escape unsafe bytes as \xNN.
std::string DecodeUdevEscapes(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs four characters, so a cut-off one at the end of the text is copied as it
        // stands, as is one whose digits are not hex.
        bool escape = i + 4 <= text.size() && text.substr(i, 2) == "\\x";
        int byte = escape ? HexNumber(text.substr(i + 2, 2)) : -1;
        if (byte >= 0) {
            decoded.push_back(static_cast<char>(byte));
            // Three here and one from the loop step past the whole escape: "a\x20b" becomes "a b".
            i += 3;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

// The device's own product string first, then udev's copies of it, then the hardware database.
std::string ModelString(const PortProperties& properties) {
    std::string_view product = Trim(Value(properties, "product"));
    if (!product.empty()) {
        return std::string(product);
    }
    std::string encoded = DecodeUdevEscapes(Value(properties, "ID_MODEL_ENC"));
    if (!Trim(encoded).empty()) {
        // Trim returns a view into the local string, so the result is copied before that string
        // goes away.
        return std::string(Trim(encoded));
    }
    std::string_view fromDatabase = Trim(Value(properties, "ID_MODEL_FROM_DATABASE"));
    if (!fromDatabase.empty()) {
        return std::string(fromDatabase);
    }
    std::string model(Trim(Value(properties, "ID_MODEL")));
    // In ID_MODEL udev puts underscores in place of spaces, so they are turned back for display.
    std::replace(model.begin(), model.end(), '_', ' ');
    return model;
}

std::wstring PlainDescription(const PortProperties& properties) {
    std::string model = ModelString(properties);
    std::string_view interface = Trim(Value(properties, "interface"));
    if (model.empty() && interface.empty()) {
        return kPlainSerialPortDescription;
    }
    // A device that gives its interface the same name as its model, ignoring ASCII case, is
    // described once rather than as "X - X".
    if (interface.empty() || Lower(interface) == Lower(model)) {
        return tovisk::win32::FromUtf8(model);
    }
    if (model.empty()) {
        return tovisk::win32::FromUtf8(interface);
    }
    return tovisk::win32::FromUtf8(model + " - " + std::string(interface));
}

}  // namespace

std::wstring DescribePort(const PortProperties& properties) {
    std::string vendor = Lower(FirstOf(properties, {"ID_VENDOR_ID", "idVendor"}));
    // The vendor is tested first, so a primary hint on another maker's port does not earn a
    // control-port description.
    if ((vendor == kHuaweiVendor || vendor == kZteVendor) && IsControlPort(properties, vendor)) {
        return vendor == kHuaweiVendor ? kHuaweiControlPortDescription : kZteControlPortDescription;
    }
    return PlainDescription(properties);
}

}  // namespace tovisk::setupapi
