#include "setupapi/UnreadyStick.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "setupapi/ControlPortTable.h"

namespace tovisk::setupapi {
namespace {

// Network drivers a stick in its network-adapter mode binds.
constexpr std::string_view kNetworkDrivers[] = {"cdc_ether", "cdc_ncm", "huawei_cdc_ncm"};
// A product string is shown in a box and written to the log: no more than this, and one line.
constexpr std::size_t kMaxNameLength = 64;

std::string_view FirstValue(const PortProperties& properties, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) {
        if (auto found = properties.find(key); found != properties.end() && !found->second.empty()) {
            return found->second;
        }
    }
    return {};
}

std::string LowerHex(std::string_view text) {
    std::string lower;
    for (char c : text) {
        const bool digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        const bool upper = c >= 'A' && c <= 'F';
        if (!digit && !upper) {
            return {};
        }
        lower.push_back(upper ? static_cast<char>(c + 32) : c);
    }
    return lower;
}

// What a device says of itself, with control characters and anything past one line left out.
std::string PrintableName(std::string_view text) {
    std::string name;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            name.push_back(c);
        }
        if (name.size() == kMaxNameLength) {
            break;
        }
    }
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

bool HasNetworkDriver(const std::vector<PortProperties>& interfaces) {
    return std::any_of(interfaces.begin(), interfaces.end(), [](const PortProperties& interface) {
        const std::string_view driver = FirstValue(interface, {"DRIVER"});
        return std::find(std::begin(kNetworkDrivers), std::end(kNetworkDrivers), driver) !=
               std::end(kNetworkDrivers);
    });
}

}  // namespace

std::optional<UnreadyStick> ClassifyUsbDevice(const UsbDeviceProperties& properties,
                                              const StorageModeIds& storageModeIds) {
    // A stick that has ports already is discovery's to judge.
    if (properties.hasSerialPorts) {
        return std::nullopt;
    }
    const std::string vendor = LowerHex(FirstValue(properties.device, {"idVendor", "ID_VENDOR_ID"}));
    const std::string product = LowerHex(FirstValue(properties.device, {"idProduct", "ID_MODEL_ID"}));
    if (vendor.size() != 4 || product.size() != 4) {
        return std::nullopt;
    }
    UnreadyStick stick{UnreadyStick::Kind::StorageMode, vendor + ":" + product,
                       PrintableName(FirstValue(properties.device, {"product", "ID_MODEL"}))};
    if (storageModeIds.contains(stick.id)) {
        return stick;
    }
    // Any USB network adapter binds these drivers: only the supported makers' sticks are told of.
    if ((vendor == kHuaweiVendor || vendor == kZteVendor) && HasNetworkDriver(properties.interfaces)) {
        stick.kind = UnreadyStick::Kind::NetworkAdapter;
        return stick;
    }
    return std::nullopt;
}

}  // namespace tovisk::setupapi
