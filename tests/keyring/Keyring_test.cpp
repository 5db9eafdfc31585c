// The remembered password in a real keyring: gnome-keyring-daemon on a private session bus, started
// by with_keyring.sh. The same program runs on a bus without a keyring and with no bus at all, where
// the keyring is unavailable and says why. TOVISK_TEST_KEYRING names the case: running, none, nobus.
#include "settings/Keyring.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string Case() {
    const char* value = std::getenv("TOVISK_TEST_KEYRING");
    return value == nullptr ? "" : value;
}

// What another client of the keyring reads for the two: the item outlives the process that stored it.
std::string LookUpElsewhere(const char* profile, const char* user) {
    const std::string command =
        std::string("secret-tool lookup profile '") + profile + "' user '" + user + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 256> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) {
        out += buffer.data();
    }
    return out;
}

TEST(Keyring, APasswordIsKeptPerProfileAndUserNameAndCanBeForgotten) {
    if (Case() != "running") {
        GTEST_SKIP() << "runs with a keyring";
    }
    std::wstring why;
    ASSERT_TRUE(KeyringAvailable(why)) << why.size();
    ASSERT_TRUE(StorePassword(L"Demo Internet", L"web", L"p\u00e4ss w0rd;'\"", why));
    ASSERT_TRUE(StorePassword(L"Demo Internet", L"other", L"second", why));
    std::wstring password;
    ASSERT_TRUE(LookUpPassword(L"Demo Internet", L"web", password, why));
    EXPECT_EQ(password, L"p\u00e4ss w0rd;'\"");
    EXPECT_EQ(LookUpElsewhere("Demo Internet", "other"), "second");
    EXPECT_FALSE(LookUpPassword(L"Other Net", L"web", password, why));
    EXPECT_EQ(why, L"") << "none stored is no failure";

    // Stored again, the item is replaced, not doubled.
    ASSERT_TRUE(StorePassword(L"Demo Internet", L"web", L"changed", why));
    ASSERT_TRUE(LookUpPassword(L"Demo Internet", L"web", password, why));
    EXPECT_EQ(password, L"changed");
    ASSERT_TRUE(ForgetPassword(L"Demo Internet", L"web", why));
    EXPECT_FALSE(LookUpPassword(L"Demo Internet", L"web", password, why));
    EXPECT_TRUE(ForgetPassword(L"Demo Internet", L"web", why)) << "forgetting nothing is no failure";
    EXPECT_EQ(LookUpElsewhere("Demo Internet", "other"), "second");
}

TEST(Keyring, WithoutASecretServiceItIsUnavailableAndSaysWhy) {
    const std::string which = Case();
    if (which != "none" && which != "nobus") {
        GTEST_SKIP() << "runs without a keyring";
    }
    std::wstring why;
    EXPECT_FALSE(KeyringAvailable(why));
    if (which == "none") {
        EXPECT_EQ(why, L"No keyring (Secret Service) runs in this desktop session");
    } else {
        EXPECT_EQ(why.rfind(L"No desktop session bus: ", 0), 0U);
    }
}

}  // namespace
