/*
 * Turns what the SIM reports into a starting choice, and the dialog's fields into the text the
 * helper is given. Preselect looks providers up by IMSI, tries the operator's name only if that
 * finds none, and returns indices. CheckFields and WriteRequest both ask SendsPlanPassword, so
 * what is checked and what is sent agree.
 */
#include "profiles/ProfileChoices.h"

#include <cctype>

#include "ProfileRules.h"
#include "profiles/ProviderLookup.h"

namespace tovisk::profiles {
namespace {

constexpr std::size_t kMaxGeneratedName = 32;

// Pointer subtraction needs candidates that point into this same database's vectors. The sixth
// provider of the third country becomes {2, 5}.
std::vector<std::pair<int, int>> Indices(const ProviderDatabase& database,
                                         const std::vector<Candidate>& found) {
    std::vector<std::pair<int, int>> indices;
    for (const Candidate& candidate : found) {
        const auto country = candidate.country - database.countries.data();
        const auto provider = candidate.provider - candidate.country->providers.data();
        indices.emplace_back(static_cast<int>(country), static_cast<int>(provider));
    }
    return indices;
}

}  // namespace

Preselection Preselect(const ProviderDatabase& database, const SimFacts& facts) {
    Preselection choice;
    std::vector<Candidate> found;
    std::string miss;
    if (!facts.imsi.empty()) {
        SimMatch match = MatchImsi(database, facts.imsi, facts.mncLength);
        found = std::move(match.providers);
        if (found.empty()) {
            miss = NoProviderText(match.network);
        }
    }
    const bool byName = found.empty();
    if (byName) {
        found = MatchOperatorName(database, facts.operatorName);
    }
    choice.candidates = Indices(database, found);
    if (!choice.candidates.empty()) {
        choice.country = choice.candidates.front().first;
        choice.provider = choice.candidates.front().second;
    }
    // Several matches outrank a miss: three name matches after an unknown network give "3
    // providers have the operator's name: check the one chosen", without the miss.
    if (choice.candidates.size() > 1) {
        choice.note = std::to_string(choice.candidates.size()) +
                      (byName ? " providers have the operator's name" : " providers use the SIM's network") +
                      ": check the one chosen";
    } else if (!miss.empty()) {
        choice.note = choice.candidates.empty() ? miss : miss + "; chosen by the operator's name";
    }
    return choice;
}

std::string ProfileNameFor(const std::string& providerName) {
    std::string name;
    for (const char c : providerName) {
        const auto byte = static_cast<unsigned char>(c);
        // std::isalnum depends on the locale, so the 0x80 test drops the bytes of accented UTF-8
        // letters: "Télécom" becomes "tlcom".
        if (std::isalnum(byte) && byte < 0x80) {
            name.push_back(static_cast<char>(std::tolower(byte)));
        } else if (!name.empty() && name.back() != '-' &&
                   (c == ' ' || c == '-' || c == '/' || c == '_' || c == '.')) {
            // A run of separators gives one hyphen, and none leads: "O2 / Home" becomes "o2-home".
            name.push_back('-');
        }
        if (name.size() == kMaxGeneratedName) {
            break;
        }
    }
    // The cut at 32 characters or a trailing separator can leave a hyphen at the end.
    while (!name.empty() && name.back() == '-') {
        name.pop_back();
    }
    return name.empty() ? "mobile" : name;
}

std::string WriteRequest(const ProfileFields& fields, const Plan* plan, bool overwrite) {
    std::string request = "action=write\n";
    request += "name=" + fields.name + "\n";
    request += "device=" + fields.device + "\n";
    request += "apn=" + fields.apn + "\n";
    if (!fields.user.empty()) {
        request += "user=" + fields.user + "\n";
    }
    if (SendsPlanPassword(fields, plan)) {
        request += "password=" + fields.password + "\n";
    }
    request += overwrite ? "overwrite=yes\n" : "overwrite=no\n";
    return request;
}

std::string RemoveRequest(const std::string& name) {
    return "action=remove\nname=" + name + "\n";
}

// User and password must both match exactly, so editing either one keeps the password out of the
// request. A plan without a password gives false.
bool SendsPlanPassword(const ProfileFields& fields, const Plan* plan) {
    return plan != nullptr && !plan->password.empty() && fields.user == plan->username &&
           fields.password == plan->password;
}

std::string CheckFields(const ProfileFields& fields, const Plan* plan) {
    const bool planPassword = SendsPlanPassword(fields, plan);
    // A typed password is replaced by an empty string, so the check sees what WriteRequest would
    // send.
    const peerwriter::Profile profile{
        fields.name, fields.device, fields.apn, fields.user, planPassword ? fields.password : "",
        planPassword};
    return peerwriter::CheckProfile(profile);
}

}  // namespace tovisk::profiles
