/*
 * Checks the two conversions behind the settings form: FormOf turns settings and a usage figure in
 * megabytes into form fields, and ReadForm turns the fields back into settings. ReadForm takes the
 * same usage figure and the start of the period as well, since a figure typed in from the operator
 * is kept as a difference. When it refuses a field it returns false, puts a message in `why` and
 * leaves the settings as they were.
 */
#include "settings/SettingsForm.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SettingsForm, AFormReadsBackIntoTheSettingsItCameFrom) {
    ToviskSettings settings;
    settings.rememberPassword = true;
    settings.reconnect = true;
    settings.reconnectTries = 4;
    settings.usage = {3000, UsagePeriodKind::EveryNDays,   9, 28, 1'700'000'000, 0, 0,
                      50,   LimitAction::WarnAndDisconnect};
    const SettingsForm form = FormOf(settings, 120);
    EXPECT_EQ(form.periodLength, L"28");
    // No correction is set, so the field stays empty although a usage of 120 MB is passed in.
    EXPECT_EQ(form.operatorFigureMb, L"");
    ToviskSettings read;
    read.usage.periodStart = settings.usage.periodStart;
    // The form has one length field, and here it holds the 28 days, so the billing day must
    // already be in `read` for the two to compare equal.
    read.usage.billingDay = 9;
    std::wstring why;
    ASSERT_TRUE(ReadForm(form, 120, 1'700'000'000, read, why)) << why.size();
    EXPECT_EQ(read, settings);
}

TEST(SettingsForm, TheOperatorsFigureBecomesACorrectionOfThisPeriod) {
    ToviskSettings settings;
    SettingsForm form = FormOf(settings, 0);
    form.operatorFigureMb = L" 530 ";
    std::wstring why;
    // The blanks are ignored and 530 - 500 = 30 is stored, together with the period start passed
    // in. FormOf then adds it back: 500 + 30 = 530.
    ASSERT_TRUE(ReadForm(form, 500, 1'800'000'000, settings, why));
    EXPECT_EQ(settings.usage.correctionMb, 30);
    EXPECT_EQ(settings.usage.correctionPeriodStart, 1'800'000'000);
    EXPECT_EQ(FormOf(settings, 500).operatorFigureMb, L"530");
    // An emptied field takes the correction away; it is not refused as an empty data limit is.
    form.operatorFigureMb = L"";
    ASSERT_TRUE(ReadForm(form, 500, 1'800'000'000, settings, why));
    EXPECT_EQ(settings.usage.correctionMb, 0);
}

TEST(SettingsForm, AFieldThatHoldsNoNumberItTakesIsNamedAndNothingApplies) {
    struct Case {
        std::wstring SettingsForm::*field;
        const wchar_t* text;
        // The number of a UsagePeriodKind. It picks the meaning and range of periodLength: 32
        // fails as a billing day under 0, and 0 fails as the days of a cycle under 1.
        int period;
        const wchar_t* why;
    };
    const Case cases[] = {
        {&SettingsForm::reconnectTries, L"-1", 0, L"The tries must be a whole number from 0 to 1000."},
        {&SettingsForm::reconnectTries, L"four", 0, L"The tries must be a whole number from 0 to 1000."},
        {&SettingsForm::dataLimitMb, L"1.5", 0,
         L"The data limit must be a whole number from 0 to 100000000."},
        {&SettingsForm::dataLimitMb, L"", 0, L"The data limit must be a whole number from 0 to 100000000."},
        {&SettingsForm::timeLimitHours, L"99999999999999", 0,
         L"The time limit must be a whole number from 0 to 8784."},
        {&SettingsForm::periodLength, L"32", 0, L"The billing day must be a whole number from 1 to 31."},
        {&SettingsForm::periodLength, L"0", 1, L"The days of a cycle must be a whole number from 1 to 366."},
        {&SettingsForm::operatorFigureMb, L"-5", 0,
         L"The operator's figure must be a whole number from 0 to 100000000."},
    };
    for (const Case& c : cases) {
        ToviskSettings settings;
        settings.reconnect = true;
        SettingsForm form = FormOf(settings, 0);
        // A valid change beside the bad field: had ReadForm applied the good fields, reconnect
        // would have turned false.
        form.reconnect = false;
        form.period = c.period;
        form.*c.field = c.text;
        std::wstring why;
        EXPECT_FALSE(ReadForm(form, 0, 0, settings, why)) << c.text;
        EXPECT_EQ(why, c.why);
        EXPECT_TRUE(settings.reconnect) << "nothing applied";
    }
    // A prepaid allowance has no length to read.
    ToviskSettings settings;
    SettingsForm form = FormOf(settings, 0);
    form.period = static_cast<int>(UsagePeriodKind::Prepaid);
    form.periodLength = L"whatever";
    std::wstring why;
    EXPECT_TRUE(ReadForm(form, 0, 0, settings, why));
}

}  // namespace
