// The usage window from History and a live connection: its texts, a bar per day of the period,
// the twelve earlier periods, and its picture.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "history/History.h"
#include "settings/SettingsStore.h"
#include "support/UiTestSupport.h"
#include "usage/UsageDlg.h"
#include "user32/testing/FrameworkTesting.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

// Builds a history and a live connection at fixed UTC times, opens the usage dialog modally and
// fills it for a fixed moment, so the expected texts do not depend on today's date. Utc and
// Calendar turn written times into the forms the history and the dialog take, Add records finished
// connections, and WithDialog runs the checks while the dialog is open. The fixture shuts down the
// history and settings singletons around each test, so that no instance carries over. timegm reads
// the fields as UTC whatever TZ says.
UnixTime Utc(const char* text) {
    std::tm time{};
    strptime(text, "%Y-%m-%d %H:%M", &time);
    return static_cast<UnixTime>(timegm(&time));
}

// tm counts years from 1900 and months from 0, hence the additions. The third field, the day of
// the week, and the last, the milliseconds, stay 0.
SYSTEMTIME Calendar(UnixTime time) {
    const auto seconds = static_cast<std::time_t>(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return {static_cast<WORD>(utc.tm_year + 1900),
            static_cast<WORD>(utc.tm_mon + 1),
            0,
            static_cast<WORD>(utc.tm_mday),
            static_cast<WORD>(utc.tm_hour),
            static_cast<WORD>(utc.tm_min),
            static_cast<WORD>(utc.tm_sec),
            0};
}

class UsageWindow : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A fixed zone keeps the split into days the same on every machine; tzset makes the C
        // library take up the change.
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        CHistory::Shutdown();
        CSettingsStore::Shutdown();
    }
    void TearDown() override {
        CHistory::Shutdown();
        CSettingsStore::Shutdown();
        unsetenv("TZ");
        tzset();
        UiTest::TearDown();
    }
    static void Add(const char* start, int minutes, long long received, long long sent) {
        const UnixTime begin = Utc(start);
        CHistory::Instance()->AddRecord(received, sent, Calendar(begin), Calendar(begin + minutes * 60));
    }
    // DoModal blocks until the dialog ends, so the body runs from the modal answer, when the
    // controls exist. EndDialog after it lets DoModal return IDOK.
    static void WithDialog(const LiveConnection& live, const std::function<void(CUsageDlg&)>& body) {
        CUsageDlg dialog(live);
        seams::ModalAnswer answer([&](CDialog&) {
            body(dialog);
            dialog.EndDialog(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
};

TEST_F(UsageWindow, ShowsThePeriodAgainstTheLimitsWithABarPerDayAndTheEarlierPeriods) {
    ToviskSettings settings;
    settings.usage.billingDay = 15;
    settings.usage.dataLimitMb = 2000;
    settings.usage.timeLimitHours = 20;
    std::wstring why;
    ASSERT_TRUE(CSettingsStore::Instance()->Save(settings, why));
    // The first three records lie in the period from 15 November; the October one belongs to the
    // period before. Down: 300 + 150 + 80 + 40 live = 570 MB; up: 20 + 10 + 5 + 2 = 37 MB. Time:
    // 90 + 60 + 30 + 60 live minutes = 4 hours.
    Add("2026-11-20 08:00", 90, 300'000'000, 20'000'000);
    Add("2026-11-28 18:00", 60, 150'000'000, 10'000'000);
    Add("2026-12-01 09:00", 30, 80'000'000, 5'000'000);
    Add("2026-10-20 09:00", 30, 1'200'000'000, 50'000'000);
    const LiveConnection live{true, Utc("2026-12-02 09:00"), 40'000'000, 2'000'000, 3600};
    WithDialog(live, [&](CUsageDlg& dialog) {
        dialog.Fill(Utc("2026-12-02 10:00"));
        EXPECT_EQ(TextOf(dialog.m_period), L"This period: 15 Nov 2026 to 14 Dec 2026");
        EXPECT_EQ(TextOf(dialog.m_data), L"Data: 570.0 MB down, 37.0 MB up, 607.0 MB in all");
        // 607 of 2000 MB is 30.35 %, shown as 30, and 1393 MB remain, shown as 1.39 GB.
        EXPECT_EQ(TextOf(dialog.m_dataLimit), L"Limit: 607.0 MB of 2.00 GB (30 %), 1.39 GB left");
        EXPECT_EQ(TextOf(dialog.m_time), L"Time: 4 h 00 min of 20 h 00 min (20 %), 16 h 00 min left");
        // Only the opening words are checked, not the projected figures.
        EXPECT_EQ(TextOf(dialog.m_projection).rfind(L"At this pace: ", 0), 0U);
        ASSERT_EQ(dialog.m_plot.m_totals.size(), 30U);
        // Index 0 is 15 November, so 5 is the 20th, with 300 + 20 MB, and 17 is 2 December.
        EXPECT_EQ(dialog.m_plot.m_totals[5], 320'000'000);
        EXPECT_EQ(dialog.m_plot.m_totals[17], 42'000'000) << "the live connection's day";
        EXPECT_EQ(dialog.m_plot.m_today, 17);
        // Whole-number division: 66,666,666 bytes a day.
        EXPECT_EQ(dialog.m_plot.m_dailyShare, 2'000'000'000 / 30);
        ASSERT_EQ(dialog.m_previous.GetItemCount(), 12);
        // Row 0 is the latest earlier period and row 11 the oldest, a year before the current one.
        EXPECT_EQ(dialog.m_previous.GetItemText(0, 0), L"15 Oct 2026 to 14 Nov 2026");
        EXPECT_EQ(dialog.m_previous.GetItemText(0, 3), L"1.25 GB");
        EXPECT_EQ(dialog.m_previous.GetItemText(11, 0), L"15 Nov 2025 to 14 Dec 2025");
        seams::ProcessPending();
        const QImage plot = ControlPicture(dialog.m_hWnd, dialog.m_plot.m_hWnd);
        EXPECT_GT(InkPixels(plot), 100);
        // The largest day's bar (day 5 of 30, the plot's full height) is filled, not only outlined:
        // its middle is the bar's light grey, not the darker background behind it.
        const int days = 30;
        // The midpoint between the left edges of days 5 and 6: in a plot 300 pixels wide, (50 +
        // 60) / 2 = 55.
        const QPoint inside((5 * plot.width() / days + 6 * plot.width() / days) / 2, plot.height() / 2);
        EXPECT_GT(qGray(plot.pixel(inside)), 140) << QColor(plot.pixel(inside)).name().toStdString();
        EXPECT_TRUE(
            seams::SaveWindowImage(dialog.m_hWnd, std::string(TOVISK_BUILD_DIR) + "/usage-window.png"));
    });
}

TEST_F(UsageWindow, WithoutLimitsOrHistoryItSaysSo) {
    // No settings are saved and the live connection is empty, so this shows the defaults: a
    // calendar month as the period and, with no data limit, a daily share of 0.
    WithDialog({}, [&](CUsageDlg& dialog) {
        dialog.Fill(Utc("2026-12-02 10:00"));
        EXPECT_EQ(TextOf(dialog.m_period), L"This period: 1 Dec 2026 to 31 Dec 2026");
        EXPECT_EQ(TextOf(dialog.m_data), L"Data: 0.0 MB down, 0.0 MB up, 0.0 MB in all");
        EXPECT_EQ(TextOf(dialog.m_dataLimit), L"No data limit");
        EXPECT_EQ(TextOf(dialog.m_time), L"Time: 0 h 00 min, no time limit");
        EXPECT_EQ(dialog.m_plot.m_dailyShare, 0);
    });
}

}  // namespace
}  // namespace ui_test
