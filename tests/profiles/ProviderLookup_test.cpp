/*
 * Runs the provider lookup against a database loaded from an XML fixture: by IMSI prefix, by
 * operator name, the wording for a miss, and the order in which a provider's plans are offered.
 * The tests share the one database that Networks() loads on first use, so they depend on the
 * content of that XML and on its order of countries and providers. Results hold pointers to
 * providers and plans, so the comparisons go through their names and APNs.
 */
#include "profiles/ProviderLookup.h"

#include <gtest/gtest.h>

namespace tovisk::profiles {
namespace {

const ProviderDatabase& Networks() {
    // A static local is initialised once, on the first call, and lives until the program ends, so
    // references taken from it in the tests stay valid.
    static const ProviderDatabase database =
        LoadProviderDatabase(std::string(TOVISK_FIXTURES) + "/providers/networks.xml");
    return database;
}

std::vector<std::string> Names(const std::vector<Candidate>& candidates) {
    std::vector<std::string> names;
    for (const Candidate& candidate : candidates) {
        names.push_back(candidate.provider->name);
    }
    return names;
}

TEST(ProviderLookup, ImsiPrefixesOfRealOperatorsFindTheirProviders) {
    // If the load failed, its error text is printed and the test ends here, instead of every row
    // failing for the same reason.
    ASSERT_EQ(Networks().error, "");
    struct Row {
        const char* operatorName;
        const char* imsi;
        int mncLength;  // what EF_AD says; 0 when the SIM does not say
        std::vector<std::string> providers;
        const char* mnc;
    };
    // The same IMSI appears with different lengths: 334020... read with three digits gives MNC 020
    // and Telcel, read with two gives 02 and no provider. With length 0 the lookup has to settle
    // the length itself, as in 310260..., which gives 260. If nothing matches either, as for
    // 21407..., two digits are reported.
    const Row rows[] = {
        {"Three UK", "234201234567890", 2, {"Three"}, "20"},
        {"Three UK, length not known", "234201234567890", 0, {"Three"}, "20"},
        {"O2 UK, and the MVNO on its code", "234107654321098", 2, {"O2", "giffgaff"}, "10"},
        {"Vodafone DE, a leading zero", "262021234567890", 2, {"Vodafone"}, "02"},
        {"T-Mobile US", "310260123456789", 3, {"T-Mobile"}, "260"},
        {"T-Mobile US, length not known", "310260123456789", 0, {"T-Mobile"}, "260"},
        {"AT&T", "310410123456789", 3, {"AT&T"}, "410"},
        {"Telcel MX, three digits with a zero", "334020123456789", 3, {"Telcel"}, "020"},
        {"Telcel MX, length not known", "334020123456789", 0, {"Telcel"}, "020"},
        {"Jio IN", "405857123456789", 3, {"Jio"}, "857"},
        {"Airtel IN", "404101234567890", 2, {"Airtel"}, "10"},
        {"Movistar ES, not in the file", "214071234567890", 2, {}, "07"},
        {"Movistar ES, length not known", "214071234567890", 0, {}, "07"},
        {"Telcel read as two digits", "334020123456789", 2, {}, "02"},
    };
    for (const Row& row : rows) {
        const SimMatch match = MatchImsi(Networks(), row.imsi, row.mncLength);
        EXPECT_EQ(Names(match.providers), row.providers) << row.operatorName;
        EXPECT_EQ(match.network.mcc, std::string(row.imsi).substr(0, 3)) << row.operatorName;
        EXPECT_EQ(match.network.mnc, row.mnc) << row.operatorName;
    }
}

TEST(ProviderLookup, AMissIsSaidInWords) {
    const SimMatch match = MatchImsi(Networks(), "214071234567890", 2);
    EXPECT_EQ(NoProviderText(match.network), "no provider for MCC 214 / MNC 07 in the database");
}

TEST(ProviderLookup, OperatorNameIsTheFallback) {
    EXPECT_EQ(Names(MatchOperatorName(Networks(), "THREE")), std::vector<std::string>{"Three"});
    EXPECT_EQ(Names(MatchOperatorName(Networks(), " giffgaff ")), std::vector<std::string>{"giffgaff"});
    // NA is the text the main window's operator field starts with, so it must not be taken for an
    // operator's name.
    EXPECT_TRUE(MatchOperatorName(Networks(), "NA").empty());
    EXPECT_TRUE(MatchOperatorName(Networks(), "").empty());
}

TEST(ProviderLookup, OffersInternetPlansWithTheSticksOwnApnFirst) {
    // The provider is reached by position, so its name is asserted before use: a reordered fixture
    // stops the test here.
    const Provider& o2 = Networks().countries[0].providers[1];
    ASSERT_EQ(o2.name, "O2");
    auto apns = [](const std::vector<const Plan*>& plans) {
        std::vector<std::string> names;
        for (const Plan* plan : plans) {
            names.push_back(plan->apn);
        }
        return names;
    };
    // Without an APN from the stick the plans keep their base order; a matching APN, compared
    // without regard to case, moves its plan to the front.
    EXPECT_EQ(apns(OfferedPlans(o2, "")), (std::vector<std::string>{"mobile.o2.co.uk", "payandgo.o2.co.uk"}));
    EXPECT_EQ(apns(OfferedPlans(o2, "PAYANDGO.O2.CO.UK")),
              (std::vector<std::string>{"payandgo.o2.co.uk", "mobile.o2.co.uk"}));
    // The wap plan is never offered, even when the stick reports it.
    EXPECT_EQ(apns(OfferedPlans(o2, "wap.o2.co.uk")),
              (std::vector<std::string>{"mobile.o2.co.uk", "payandgo.o2.co.uk"}));
}

}  // namespace
}  // namespace tovisk::profiles
