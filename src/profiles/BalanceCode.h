// The provider's balance code for the USSD window, found in the providers' database the way the
// new-profile assistant finds the provider: by the SIM's network, else by the operator's name.
#pragma once

#include <string>

#include "profiles/ProfileChoices.h"
#include "profiles/ProviderDatabase.h"

namespace tovisk::profiles {

// The USSD code of the provider the assistant would preselect; empty when none is found or the
// provider has no USSD balance check.
std::string BalanceCode(const ProviderDatabase& database, const SimFacts& facts);

}  // namespace tovisk::profiles
