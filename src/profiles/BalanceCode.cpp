/*
 * Returns the preselected provider's balance code, or an empty string when Preselect signals no
 * match with a negative country index.
 */
#include "profiles/BalanceCode.h"

namespace tovisk::profiles {

std::string BalanceCode(const ProviderDatabase& database, const SimFacts& facts) {
    const Preselection choice = Preselect(database, facts);
    if (choice.country < 0) {
        return {};
    }
    return database.countries[static_cast<std::size_t>(choice.country)]
        .providers[static_cast<std::size_t>(choice.provider)]
        .balanceUssd;
}

}  // namespace tovisk::profiles
