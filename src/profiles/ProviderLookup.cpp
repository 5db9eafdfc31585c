#include "profiles/ProviderLookup.h"

#include <algorithm>
#include <cctype>

namespace tovisk::profiles {
namespace {

constexpr std::size_t kMinImsiDigits = 6;  // MCC, MNC and at least a digit of the subscriber
constexpr std::size_t kMaxImsiDigits = 15;
constexpr std::size_t kMccDigits = 3;
constexpr std::string_view kCrsmPrefix = "+CRSM:";
constexpr int kSimOk = 144;  // SW1 0x90: the read succeeded

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<Candidate> ProvidersOf(const ProviderDatabase& database, const SimNetwork& network) {
    std::vector<Candidate> found;
    for (const Country& country : database.countries) {
        for (const Provider& provider : country.providers) {
            const bool uses = std::any_of(
                provider.networks.begin(), provider.networks.end(),
                [&](const NetworkId& id) { return id.mcc == network.mcc && id.mnc == network.mnc; });
            if (uses) {
                found.push_back({&country, &provider});
            }
        }
    }
    return found;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<std::string> ImsiFromLine(std::string_view line) {
    line = Trim(line);
    if (line.size() < kMinImsiDigits || line.size() > kMaxImsiDigits || !AllDigits(line)) {
        return std::nullopt;
    }
    return std::string(line);
}

std::optional<int> MncLengthFromEfAd(std::string_view line) {
    line = Trim(line);
    if (!line.starts_with(kCrsmPrefix)) {
        return std::nullopt;
    }
    line = Trim(line.substr(kCrsmPrefix.size()));
    // <sw1>,<sw2>,"<hex>"
    const std::size_t firstComma = line.find(',');
    if (firstComma == std::string_view::npos || Trim(line.substr(0, firstComma)) != std::to_string(kSimOk)) {
        return std::nullopt;
    }
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    if (open == std::string_view::npos || close <= open) {
        return std::nullopt;
    }
    const std::string_view hex = line.substr(open + 1, close - open - 1);
    // The fourth byte is characters 6 and 7; its low half is the length.
    constexpr std::size_t kLengthNibble = 7;
    if (hex.size() <= kLengthNibble) {
        return std::nullopt;
    }
    const int length = HexDigit(hex[kLengthNibble]);
    if (length != 2 && length != 3) {
        return std::nullopt;
    }
    return length;
}

SimMatch MatchImsi(const ProviderDatabase& database, std::string_view imsi, int mncLength) {
    SimMatch match;
    const std::string mcc(imsi.substr(0, kMccDigits));
    for (const int length : {3, 2}) {
        if (mncLength != 0 && length != mncLength) {
            continue;
        }
        match.network = {mcc, std::string(imsi.substr(kMccDigits, static_cast<std::size_t>(length)))};
        match.providers = ProvidersOf(database, match.network);
        if (!match.providers.empty()) {
            break;
        }
    }
    return match;
}

std::string NoProviderText(const SimNetwork& network) {
    return "no provider for MCC " + network.mcc + " / MNC " + network.mnc + " in the database";
}

std::vector<Candidate> MatchOperatorName(const ProviderDatabase& database, std::string_view operatorName) {
    std::vector<Candidate> found;
    operatorName = Trim(operatorName);
    if (operatorName.empty()) {
        return found;
    }
    for (const Country& country : database.countries) {
        for (const Provider& provider : country.providers) {
            if (SameLetters(provider.name, operatorName)) {
                found.push_back({&country, &provider});
            }
        }
    }
    return found;
}

std::vector<const Plan*> OfferedPlans(const Provider& provider, std::string_view reportedApn) {
    std::vector<const Plan*> plans;
    for (const Plan& plan : provider.plans) {
        if (plan.usage == "internet") {
            plans.push_back(&plan);
        }
    }
    reportedApn = Trim(reportedApn);
    std::stable_partition(plans.begin(), plans.end(), [&](const Plan* plan) {
        return !reportedApn.empty() && SameLetters(plan->apn, reportedApn);
    });
    return plans;
}

}  // namespace tovisk::profiles
