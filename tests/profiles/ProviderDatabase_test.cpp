/*
 * Checks how the provider XML is turned into countries, providers, networks and plans, and what a
 * caller gets when it can't be read. Small fixture files pin down single values, broken text must
 * give a reason and no countries, and the installed database, if there is one, is read as a whole.
 * Passwords, APNs and user names also go through the helper's rules, because the database keeps
 * values that the helper refuses.
 */
#include "profiles/ProviderDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>

#include "ProfileRules.h"

namespace tovisk::profiles {
namespace {

const std::string kFixtures = std::string(TOVISK_FIXTURES) + "/providers/";

// Gives the first provider with exactly this name in any country, or null. The pointer leads into
// `database`, so it is valid only while that object lives unchanged.
const Provider* FindProvider(const ProviderDatabase& database, std::string_view name) {
    for (const Country& country : database.countries) {
        for (const Provider& provider : country.providers) {
            if (provider.name == name) {
                return &provider;
            }
        }
    }
    return nullptr;
}

TEST(ProviderDatabase, ReadsCountriesProvidersNetworksAndPlans) {
    const ProviderDatabase database = LoadProviderDatabase(kFixtures + "small.xml");
    ASSERT_EQ(database.error, "");
    // The countries are reached by index below, so a wrong count has to end the test here.
    ASSERT_EQ(database.countries.size(), 2u);
    EXPECT_EQ(database.countries[0].code, "gb");
    EXPECT_EQ(database.countries[0].name, "United Kingdom");
    EXPECT_EQ(database.countries[1].name, "");  // the file gives none

    // The English name wins over a translation that follows it.
    const Provider* three = FindProvider(database, "Three");
    ASSERT_NE(three, nullptr);
    ASSERT_EQ(three->networks.size(), 1u);
    EXPECT_EQ(three->networks[0].mcc, "234");
    EXPECT_EQ(three->networks[0].mnc, "20");
    ASSERT_EQ(three->plans.size(), 2u);
    EXPECT_EQ(three->plans[0].apn, "three.co.uk");
    EXPECT_EQ(three->plans[0].usage, "internet");
    EXPECT_EQ(three->plans[0].name, "Contract");
    // Plans for other uses are kept with their usage, so code that wants internet access must
    // filter on it.
    EXPECT_EQ(three->plans[1].usage, "mms");

    const Provider* noPlans = FindProvider(database, "No Plans Mobile");
    ASSERT_NE(noPlans, nullptr);
    // A provider without plans is still listed, so callers can't count on a first plan.
    EXPECT_TRUE(noPlans->plans.empty());

    // Leading zeros of a three-digit MNC are kept.
    const Provider* tmobile = FindProvider(database, "T-Mobile");
    ASSERT_NE(tmobile, nullptr);
    ASSERT_EQ(tmobile->networks.size(), 2u);
    EXPECT_EQ(tmobile->networks[1].mnc, "026");

    // The balance check's first USSD code, trimmed; a number to ring is no code.
    const Provider* o2 = FindProvider(database, "O2");
    ASSERT_NE(o2, nullptr);
    EXPECT_EQ(o2->balanceUssd, "*#10#");
    // Three does have plans and a network here, so an empty code says nothing about the rest of
    // the entry.
    EXPECT_EQ(three->balanceUssd, "");
}

TEST(ProviderDatabase, LeavesOutCdmaOnlyProviders) {
    const ProviderDatabase database = LoadProviderDatabase(kFixtures + "small.xml");
    EXPECT_EQ(FindProvider(database, "Sprint"), nullptr);
    // The country itself stays, with its one remaining provider.
    EXPECT_EQ(database.countries[1].providers.size(), 1u);
}

// Values are trimmed; a quote in a password is kept as the database has it, for the helper's
// rules to refuse.
TEST(ProviderDatabase, TrimsValuesAndKeepsTheirContent) {
    const ProviderDatabase database = LoadProviderDatabase(kFixtures + "small.xml");
    const Provider* giffgaff = FindProvider(database, "Giffgaff");
    ASSERT_NE(giffgaff, nullptr);
    ASSERT_EQ(giffgaff->plans.size(), 1u);
    EXPECT_EQ(giffgaff->plans[0].apn, "giffgaff.com");
    EXPECT_EQ(giffgaff->plans[0].name, "Giffgaff");
    EXPECT_EQ(giffgaff->plans[0].username, "giffgaff");
    EXPECT_EQ(giffgaff->plans[0].password, "\"gg\"");
    // A reason that is not empty means refusal: the quotes survive the reading and are caught by
    // this rule.
    EXPECT_NE(peerwriter::CheckCredential("the password", giffgaff->plans[0].password), "");
}

TEST(ProviderDatabase, BadInputGivesAReasonAndNoCountries) {
    struct Case {
        const char* what;
        std::string text;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"a cut file", "<serviceproviders><country code=\"gb\"><provider>", "line 1"},
        {"mismatched tags", "<serviceproviders><country></provider></serviceproviders>", "line 1"},
        {"another document", "<html><body/></html>", "no <serviceproviders>"},
        {"empty", "", "line"},
    };
    for (const Case& c : cases) {
        const ProviderDatabase database = ParseProviderDatabase(c.text);
        // Looks for a part of the reason only, so the parser's exact wording may change without
        // breaking the test.
        EXPECT_NE(database.error.find(c.reasonPart), std::string::npos) << c.what << ": " << database.error;
        // The cut file had already opened a country when it ended. Nothing read up to the error
        // may reach the caller.
        EXPECT_TRUE(database.countries.empty()) << c.what;
    }
}

TEST(ProviderDatabase, CutOrMissingFileIsNamedInTheReason) {
    const ProviderDatabase cut = LoadProviderDatabase(kFixtures + "cut.xml");
    // The file's name stands directly before the line number, which text parsed from memory has no
    // name for.
    EXPECT_NE(cut.error.find("cut.xml: line"), std::string::npos) << cut.error;
    EXPECT_TRUE(cut.countries.empty());

    const ProviderDatabase missing = LoadProviderDatabase(kFixtures + "absent.xml");
    EXPECT_NE(missing.error.find("absent.xml"), std::string::npos) << missing.error;
}

// The installed database read whole; its size changes with the package, so it is printed. Every
// internet plan goes through the helper's rules, and the ones it would refuse are listed.
TEST(ProviderDatabase, ReadsTheInstalledDatabase) {
    // The package is optional on a test machine, so its absence skips the test and does not fail
    // it.
    if (!std::filesystem::exists(kProviderDatabasePath)) {
        GTEST_SKIP() << "mobile-broadband-provider-info is not installed";
    }
    const ProviderDatabase database = LoadProviderDatabase(kProviderDatabasePath);
    ASSERT_EQ(database.error, "");
    ASSERT_FALSE(database.countries.empty());
    std::size_t providers = 0;
    std::size_t plans = 0;
    std::size_t internet = 0;
    // Counts plans, while `refusals` counts reasons. A plan with a bad APN and a bad password adds
    // 1 here and 2 there, so the two totals may differ.
    std::size_t refused = 0;
    std::map<std::string, int> refusals;
    for (const Country& country : database.countries) {
        EXPECT_EQ(country.code.size(), 2u) << country.code;
        providers += country.providers.size();
        for (const Provider& provider : country.providers) {
            EXPECT_FALSE(provider.name.empty()) << country.code;
            plans += provider.plans.size();
            for (const Plan& plan : provider.plans) {
                if (plan.usage != "internet") {
                    continue;
                }
                ++internet;
                bool accepted = true;
                // All three checks are run even after one has refused, so that the list shows
                // everything wrong with a plan.
                for (const std::string& reason :
                     {peerwriter::CheckApn(plan.apn),
                      peerwriter::CheckCredential("the user name", plan.username),
                      peerwriter::CheckCredential("the password", plan.password)}) {
                    if (!reason.empty()) {
                        std::cout << "refused: " << country.code << " / " << provider.name << " / \""
                                  << plan.apn << "\": " << reason << "\n";
                        ++refusals[reason];
                        accepted = false;
                    }
                }
                // Added once for each plan, after its checks, however many reasons it collected.
                refused += accepted ? 0 : 1;
            }
        }
    }
    // Refusals are printed and not asserted: the data belongs to the package, and a plan the
    // helper refuses is no error in reading it.
    std::cout << database.countries.size() << " countries, " << providers << " GSM providers, " << plans
              << " GSM plans, " << internet << " internet plans, " << refused
              << " of them refused by the helper's rules\n";
    for (const auto& [reason, count] : refusals) {
        std::cout << count << " refused: " << reason << "\n";
    }
}

}  // namespace
}  // namespace tovisk::profiles
