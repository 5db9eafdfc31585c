/*
 * Writes settings as text with FormatSettings and reads text with ParseSettings, checking that the
 * second undoes the first and how it takes text written by other hands. Trouble comes in two
 * grades. A line that is no setting marks the whole text as garbled and leaves the defaults, while
 * a well-formed line with an unusable value is listed in `rejected` and the other lines still
 * apply.
 */
#include "settings/SettingsFormat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using testing::ElementsAre;

// Settings that strain the format: names with the separator =, the escape sign %, a leading [,
// blanks at the ends, a tab and accented letters, an empty user name, and a number below zero.
ToviskSettings Everything() {
    ToviskSettings settings;
    settings.lastProfile = L"Net = Fast %";
    settings.userNames = {
        {L"Net = Fast %", L" web\tuser "}, {L"[home]", L"\u00e9l\u00e8ve"}, {L"plain", L""}};
    settings.rememberPassword = true;
    settings.connectAtStart = true;
    settings.reconnect = true;
    settings.reconnectTries = 12;
    settings.usage = {5000, UsagePeriodKind::EveryNDays,   31, 28, 1'790'000'000, -250, 1'790'000'000,
                      40,   LimitAction::WarnAndDisconnect};
    return settings;
}

TEST(SettingsFormat, EveryValueComesBackAsItWasWritten) {
    const ToviskSettings settings = Everything();
    const SettingsParse parse = ParseSettings(FormatSettings(settings));
    EXPECT_FALSE(parse.garbled);
    EXPECT_TRUE(parse.rejected.empty());
    EXPECT_EQ(parse.settings, settings);
}

TEST(SettingsFormat, DefaultsWriteAndReadAsDefaults) {
    EXPECT_EQ(ParseSettings(FormatSettings({})).settings, ToviskSettings{});
    EXPECT_EQ(ParseSettings("").settings, ToviskSettings{});
}

TEST(SettingsFormat, NamesThatWouldBreakALineAreEscaped) {
    // The = becomes %3D and the % becomes %25, while spaces between words stay. Blanks at the ends
    // need escaping because the reader trims them, and a leading [ because the line would read as
    // a section head; the closing ] can stay.
    const std::string text = FormatSettings(Everything());
    EXPECT_NE(text.find("LastProfile=Net %3D Fast %25\n"), std::string::npos) << text;
    EXPECT_NE(text.find("%5Bhome]="), std::string::npos) << text;
    EXPECT_NE(text.find("=%20web%09user%20\n"), std::string::npos) << text;
}

TEST(SettingsFormat, HandWrittenFilesReadWithCommentsBlanksAndCrLf) {
    // The byte order mark, both comment signs, the CrLf ends and the blanks around key and value
    // are passed over. A section the reader does not know is neither garbled nor rejected.
    const SettingsParse parse = ParseSettings(
        "\xEF\xBB\xBF; written by hand\r\n\r\n[General]\r\n  Reconnect = true  \r\n# a note\r\n"
        "[Usage]\r\nDataLimitMB=2048\r\nAtLimit=disconnect\r\n[Newer]\r\nSomething=else\r\n");
    EXPECT_FALSE(parse.garbled);
    EXPECT_TRUE(parse.rejected.empty());
    EXPECT_TRUE(parse.settings.reconnect);
    EXPECT_EQ(parse.settings.usage.dataLimitMb, 2048U);
    EXPECT_EQ(parse.settings.usage.action, LimitAction::WarnAndDisconnect);
}

TEST(SettingsFormat, ALineThatIsNoSettingGarblesTheWholeFile) {
    struct Case {
        const char* text;
        int line;
    };
    // The \x7f stands in a literal of its own because the E after it is a hexadecimal digit and
    // would join the escape.
    for (const Case& c : {Case{"[General]\nReconnect=true\nthis is not a setting\n", 3},
                          Case{"Reconnect=true\n", 1},  // a value before any section
                          Case{"[General]\n=true\n", 2},
                          Case{"\x7f"
                               "ELF\x02\x01\x01",
                               1},
                          Case{"[General\nReconnect=true\n", 1}}) {
        const SettingsParse parse = ParseSettings(c.text);
        EXPECT_TRUE(parse.garbled) << c.text;
        EXPECT_EQ(parse.garbledLine, c.line) << c.text;
        EXPECT_EQ(parse.settings, ToviskSettings{}) << c.text;
    }
}

TEST(SettingsFormat, ValuesOutOfRangeKeepTheirDefaultsAndAreNamed) {
    const SettingsParse parse = ParseSettings(
        "[General]\nReconnect=yes\nReconnectTries=-3\nConnectAtStart=true\n"
        "[UserNames]\nbroken%2=x\n"
        "[Usage]\nBillingDay=32\nPeriodDays=0\nDataLimitMB=12abc\nPeriod=weekly\nTimeLimitHours=99999999999\n"
        "AtLimit=disconnect\n");
    EXPECT_FALSE(parse.garbled);
    // Entries keep the file's order and wording. broken%2 is named because its escape lacks the
    // second digit, and 99999999999 is refused, not cut to fit.
    EXPECT_THAT(parse.rejected, ElementsAre(L"Reconnect=yes", L"ReconnectTries=-3", L"broken%2=x",
                                            L"BillingDay=32", L"PeriodDays=0", L"DataLimitMB=12abc",
                                            L"Period=weekly", L"TimeLimitHours=99999999999"));
    ToviskSettings expected;
    expected.connectAtStart = true;
    expected.usage.action = LimitAction::WarnAndDisconnect;
    EXPECT_EQ(parse.settings, expected);
}

}  // namespace
