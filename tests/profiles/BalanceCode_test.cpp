/*
 * Checks which USSD code a SIM's facts lead to: the facts pick a provider from the fixture
 * database, and that provider's code is the answer. An empty string stands for every case without
 * one.
 */
#include "profiles/BalanceCode.h"

#include <gtest/gtest.h>

namespace tovisk::profiles {
namespace {

TEST(BalanceCode, IsThePreselectedProvidersUssdCode) {
    const ProviderDatabase database =
        LoadProviderDatabase(std::string(TOVISK_FIXTURES) + "/providers/networks.xml");
    ASSERT_EQ(database.error, "");
    struct Row {
        const char* what;
        SimFacts facts;
        const char* code;
    };
    const Row rows[] = {
        {"the SIM's network", {"214011234567890", 2, "", ""}, "*134#"},
        {"the operator's name when the SIM is not known", {"", 0, "giffgaff", ""}, "*100#"},
        // The host comes first in the database, as the assistant preselects it.
        {"an MVNO on its host's code", {"234101234567890", 2, "", ""}, "*#10#"},
        {"a balance check by a number to ring only", {"234201234567890", 2, "", ""}, ""},
        {"a provider without a balance check", {"262021234567890", 2, "", ""}, ""},
        {"no provider", {"001011234567890", 2, "Test Net", ""}, ""},
    };
    for (const Row& row : rows) {
        // Several rows expect the same empty result, so the failure text names the row.
        EXPECT_EQ(BalanceCode(database, row.facts), row.code) << row.what;
    }
    // These facts gave *134# above, so the empty answer comes from the empty database alone.
    EXPECT_EQ(BalanceCode(ProviderDatabase{}, rows[0].facts), "") << "an unreadable database";
}

}  // namespace
}  // namespace tovisk::profiles
