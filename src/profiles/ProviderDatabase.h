// The mobile broadband providers' database (Debian's mobile-broadband-provider-info): countries,
// their GSM/UMTS providers, the network codes each uses and its access point plans. Values are
// trimmed as they are read; CDMA-only providers and plans are left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovisk::profiles {

// Where the package installs the database.
inline constexpr char kProviderDatabasePath[] =
    "/usr/share/mobile-broadband-provider-info/serviceproviders.xml";

struct NetworkId {
    std::string mcc;  // three digits, as the database writes them
    std::string mnc;  // two or three digits, leading zeros kept ("02")
};

// One access point of a provider. Texts are UTF-8.
struct Plan {
    std::string apn;
    std::string name;      // the plan's own name, empty when the database gives none
    std::string usage;     // "internet", "mms", "wap", or empty
    std::string username;  // public credentials of the plan, empty when it has none
    std::string password;
};

struct Provider {
    std::string name;
    std::vector<NetworkId> networks;
    std::vector<Plan> plans;
    std::string balanceUssd;  // the first USSD code of its balance check ("*100#"), empty when none
};

struct Country {
    std::string code;  // ISO 3166 two letters, lower case
    std::string name;  // empty when the database gives none
    std::vector<Provider> providers;
};

struct ProviderDatabase {
    std::vector<Country> countries;
    // Why the database could not be read ("line 12, column 3: ..."); empty when it was read whole.
    // A database with an error holds no countries: half a file would offer wrong choices.
    std::string error;
};

// Reads the database's XML.
ProviderDatabase ParseProviderDatabase(std::string_view xml);

// Reads the file at `path`; a file that cannot be read gives an error naming it.
ProviderDatabase LoadProviderDatabase(const std::string& path);

}  // namespace tovisk::profiles
