/*
 * Scans the database for providers by network code or by name, and picks a provider's internet
 * plans. MatchImsi cuts the codes out of the IMSI and leaves the scan to ProvidersOf; the name and
 * APN comparisons share SameLetters. Results are pointers into the database passed in, so it must
 * outlive them and its vectors must not change meanwhile.
 */
#include "profiles/ProviderLookup.h"

#include <algorithm>
#include <cctype>

#include "atlines/AtLine.h"

namespace tovisk::profiles {
namespace {

constexpr std::size_t kMccDigits = 3;

std::vector<Candidate> ProvidersOf(const ProviderDatabase& database, const SimNetwork& network) {
    std::vector<Candidate> found;
    for (const Country& country : database.countries) {
        for (const Provider& provider : country.providers) {
            // any_of adds a provider once even if it lists the code twice.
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

bool SameLetters(std::string_view a, std::string_view b) {
    // The lengths are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

SimMatch MatchImsi(const ProviderDatabase& database, std::string_view imsi, int mncLength) {
    SimMatch match;
    const std::string mcc(imsi.substr(0, kMccDigits));
    for (const int length : {3, 2}) {
        if (mncLength != 0 && length != mncLength) {
            continue;
        }
        // With mncLength 0, an IMSI starting 214071 is tried as 214/071, then as 214/07. After a
        // miss the last try stays in match.network, for NoProviderText to show.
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
    operatorName = TrimBlanks(operatorName);
    // A blank name would otherwise match providers that have no name.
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
    reportedApn = TrimBlanks(reportedApn);
    // Matching plans move to the front and both groups keep database order: a, b, c with "B"
    // reported gives b, a, c. With no reported APN nothing moves.
    std::stable_partition(plans.begin(), plans.end(), [&](const Plan* plan) {
        return !reportedApn.empty() && SameLetters(plan->apn, reportedApn);
    });
    return plans;
}

}  // namespace tovisk::profiles
