// From the SIM to the providers' database: the providers that use the network of the IMSI the
// stick reports, and the plans to offer. Pure: the IMSI comes from the driver, the database from
// ProviderDatabase.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "profiles/ProviderDatabase.h"

namespace tovisk::profiles {

struct SimNetwork {
    std::string mcc;
    std::string mnc;
};

struct Candidate {
    const Country* country;
    const Provider* provider;
};

struct SimMatch {
    SimNetwork network;                // as taken from the IMSI, for the words of a miss
    std::vector<Candidate> providers;  // every provider that uses the network, in database order
};

// The providers of the IMSI's network. `mncLength` 0 means the SIM did not say: three digits are
// tried, then two. The database's codes are compared as strings ("02" is not "2").
SimMatch MatchImsi(const ProviderDatabase& database, std::string_view imsi, int mncLength);

// "no provider for MCC 214 / MNC 07 in the database"
std::string NoProviderText(const SimNetwork& network);

// The providers whose name is the operator's name the stick shows, letter case aside; the
// fallback when the SIM's network is not known.
std::vector<Candidate> MatchOperatorName(const ProviderDatabase& database, std::string_view operatorName);

// The provider's internet plans; the one whose APN is `reportedApn` (the stick's own) first.
std::vector<const Plan*> OfferedPlans(const Provider& provider, std::string_view reportedApn);

}  // namespace tovisk::profiles
