/*
 * Checks the path from a SIM to the request sent to the helper: a provider is preselected, its
 * name becomes a profile name, and the fields become request text. The helper's own rules are
 * called where the two sides must agree.
 */
#include "profiles/ProfileChoices.h"

#include <gtest/gtest.h>

#include "ProfileRules.h"

namespace tovisk::profiles {
namespace {

// Loaded at the first call and shared by the tests that follow, which only read it.
const ProviderDatabase& ChoiceFixture() {
    static const ProviderDatabase database =
        LoadProviderDatabase(std::string(TOVISK_FIXTURES) + "/providers/networks.xml");
    return database;
}

std::string ProviderOf(const Preselection& choice) {
    // A negative country means nothing was chosen, so neither index may be used.
    if (choice.country < 0) {
        return "";
    }
    return ChoiceFixture().countries[choice.country].providers[choice.provider].name;
}

TEST(ProfileChoices, PreselectsFromTheSimThenTheOperatorsName) {
    struct Row {
        const char* what;
        SimFacts facts;
        const char* provider;
        std::size_t candidates;
        const char* note;
    };
    // The number after the IMSI is the length of its MNC: 2 splits 214071234567890 into 214 and
    // 07. The row with 0 gives no length, yet must still find the network.
    const Row rows[] = {
        {"the SIM's network", {"234201234567890", 2, "NA", ""}, "Three", 1, ""},
        {"an MVNO on the same code",
         {"234107654321098", 0, "", ""},
         "O2",
         2,
         "2 providers use the SIM's network: check the one chosen"},
        {"no IMSI: the operator's name",
         {"", 0, "Vodafone", ""},
         "Vodafone",
         2,
         "2 providers have the operator's name: check the one chosen"},
        {"a network not in the database",
         {"214071234567890", 2, "NA", ""},
         "",
         0,
         "no provider for MCC 214 / MNC 07 in the database"},
        {"a miss that the name mends",
         {"214071234567890", 2, "Three", ""},
         "Three",
         1,
         "no provider for MCC 214 / MNC 07 in the database; chosen by the operator's name"},
        {"nothing known", {}, "", 0, ""},
    };
    for (const Row& row : rows) {
        const Preselection choice = Preselect(ChoiceFixture(), row.facts);
        EXPECT_EQ(ProviderOf(choice), row.provider) << row.what;
        EXPECT_EQ(choice.candidates.size(), row.candidates) << row.what;
        EXPECT_EQ(choice.note, row.note) << row.what;
    }
}

TEST(ProfileChoices, ProfileNamesFromProviderNamesPassTheHelpersRule) {
    // Letters become lower case, spaces become single dashes, and other characters are dropped,
    // even an accented letter. A name with nothing left becomes "mobile", and the long one is cut
    // after 32 characters.
    const std::pair<const char*, const char*> rows[] = {
        {"Three", "three"},
        {"O2 - UK", "o2-uk"},
        {"AT&T", "att"},
        {"Vodafone (Contract)", "vodafone-contract"},
        {"Movistar / Telefónica", "movistar-telefnica"},
        {"中国移动", "mobile"},
        {"A very long provider name that goes on and on", "a-very-long-provider-name-that-g"},
    };
    for (const auto& [provider, name] : rows) {
        EXPECT_EQ(ProfileNameFor(provider), name) << provider;
        // An empty string is the helper's approval, so a proposed name is one it will accept.
        EXPECT_EQ(peerwriter::CheckName(ProfileNameFor(provider)), "") << provider;
    }
}

TEST(ProfileChoices, OnlyThePlansOwnPasswordIsSent) {
    const Plan plan{"mobile.o2.co.uk", "Pay Monthly", "internet", "o2web", "password"};
    const ProfileFields fields{"o2", "/dev/ttyUSB0", "mobile.o2.co.uk", "o2web", "password"};
    EXPECT_EQ(
        WriteRequest(fields, &plan, false),
        "action=write\nname=o2\ndevice=/dev/ttyUSB0\napn=mobile.o2.co.uk\nuser=o2web\npassword=password\n"
        "overwrite=no\n");
    ProfileFields typed = fields;
    typed.password = "my own";
    // The password differs from the plan's, so the whole line is left out, not sent with an empty
    // value.
    EXPECT_EQ(WriteRequest(typed, &plan, true).find("password"), std::string::npos);
    EXPECT_EQ(WriteRequest(fields, nullptr, false).find("password"), std::string::npos);
    // A plan password the helper would refuse is refused here first.
    const Plan quoted{"giffgaff.com", "", "internet", "giffgaff", "\"gg\""};
    const ProfileFields giffgaff{"gg", "/dev/ttyUSB0", "giffgaff.com", "giffgaff", "\"gg\""};
    EXPECT_EQ(CheckFields(giffgaff, &quoted), "the password may not hold quotes or backslashes");
    // Without a plan the password is not sent, so its quotes are no reason to refuse the fields.
    EXPECT_EQ(CheckFields(giffgaff, nullptr), "");
}

}  // namespace
}  // namespace tovisk::profiles
