// The main window's display of status reports: what each control shows after each code and
// payload, the totals kept for the History line, and what reaches the traffic window and the tray
// icon. The tray icon and the traffic window are made and handed to the window here, as its
// start-up does.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "atlines/status_codes.h"
#include "modem/DummyModem.h"
#include "res/resource.h"
#include "shell/testing/ShellTesting.h"
#include "support/UiTestSupport.h"
#include "ui/MyToviskDlg.h"
#include "ui/TrafficDlg.h"
#include "ui/TrayIcon.h"
#include "ui/TrayMessages.h"
#include "user32/testing/FrameworkTesting.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

// Sends status reports to the main window as messages and checks what its controls, tray icon and
// traffic window make of them. A test gets the dialog from WithMainWindow and sets up a Presented
// on it, which supplies the tray icon and traffic window if the dialog has none. Report then
// delivers a code with a number or a text pointer as payload, and Shown reads a control back.
// Reports leave state behind in the dialog, so within a test their order matters. Presented is a
// local of the body and takes its pointers back from the dialog when the body ends.
class StatusPresentation : public UiTest {};

// The main window with a tray icon and a traffic window of its own, unless its start-up made them.
class Presented {
public:
    explicit Presented(CMyToviskDlg& dialog) : m_dialog(dialog) {
        // A part is made only if the dialog has none. A filled unique_ptr therefore also records
        // that the part is ours to take away again.
        if (dialog.m_pTrayIcon == nullptr) {
            m_tray = std::make_unique<CTrayIcon>();
            m_tray->Register(&dialog);
            dialog.m_pTrayIcon = m_tray.get();
        }
        if (dialog.m_pTrafficDlg == nullptr) {
            m_traffic = std::make_unique<CTrafficDlg>();
            m_traffic->Create(IDD_TRAFFIC, CWnd::GetDesktopWindow());
            dialog.m_pTrafficDlg = m_traffic.get();
        }
    }
    // The dialog holds plain pointers to the parts. They are cleared here, before the unique_ptr
    // members are destroyed, so the dialog is not left pointing at freed objects. Parts the dialog
    // already had are not touched.
    ~Presented() {
        if (m_tray) {
            m_dialog.m_pTrayIcon = nullptr;
        }
        if (m_traffic) {
            // The window is destroyed while its C++ object still exists.
            m_traffic->DestroyWindow();
            m_dialog.m_pTrafficDlg = nullptr;
        }
    }
    Presented(const Presented&) = delete;
    Presented& operator=(const Presented&) = delete;

    CTrafficDlg& Traffic() const { return *m_dialog.m_pTrafficDlg; }
    // Gives null if no icon is registered for the dialog's window.
    HICON TrayIcon() const {
        const auto icon = tovisk::shell::testing::IconOf(m_dialog.m_hWnd, TRAY_ICON_ID);
        return icon ? icon->icon : nullptr;
    }

private:
    CMyToviskDlg& m_dialog;
    std::unique_ptr<CTrayIcon> m_tray;
    std::unique_ptr<CTrafficDlg> m_traffic;
};

// What a control shows: a custom label the text it paints, any other control its window text.
std::wstring Shown(const CMyToviskDlg& dialog, int id) {
    // The id has to belong to a control of this dialog, because the pointer is used without a
    // check.
    CWnd* control = dialog.GetDlgItem(id);
    if (const auto* label = dynamic_cast<const CCustomStatic*>(control)) {
        return label->m_text;
    }
    std::wstring text;
    control->GetWindowText(text);
    return text;
}

// SendMessage returns after the window has handled the report, so its effects can be checked on
// the next line without waiting.
LRESULT Report(CMyToviskDlg& dialog, UINT code, LPARAM payload) {
    return dialog.SendMessage(WM_MODEM_STATUS, code, payload);
}

// What travels is the address, not the characters, so the text must stay alive while the report is
// handled. String literals do.
LPARAM Text(const char* text) {
    return reinterpret_cast<LPARAM>(text);
}

struct ShownCase {
    UINT code;
    LPARAM payload;
    int control;
    const wchar_t* shows;
};

// Rates are divided by 1024 and totals by 1048576: 1536 gives 1.50 kb/s, and 5368709120, which
// needs more than 32 bits, gives 5120.00 MB. Hours run on past a day, so 360000 seconds read
// 100:00:00. Surrounding blanks are cut from the texts; operator, APN and hardware lose their
// quotes too, while the manufacturer keeps them. The rows run in order on one dialog, and a later
// row for a control replaces the earlier value. The last operator row is the one checked after the
// loop.
const ShownCase kShownCases[] = {
    {MS_DURATION, 0, IDC_DURATION, L"00:00:00"},
    {MS_DURATION, 3661, IDC_DURATION, L"01:01:01"},
    {MS_DURATION, 360000, IDC_DURATION, L"100:00:00"},
    {MS_DOWNLOAD_RATE, 1536, IDC_DOWNLOAD_RATE, L"1.50 kb/s"},
    {MS_DOWNLOAD_RATE, 0, IDC_DOWNLOAD_RATE, L"0.00 kb/s"},
    {MS_DOWNLOAD_RATE, -1, IDC_DOWNLOAD_RATE, L"0 kb/s"},
    {MS_DOWNLOAD_RATE, -5, IDC_DOWNLOAD_RATE, L"0 kb/s"},
    // A 32-bit rate that went negative arrives without its sign extended; it still reads negative.
    {MS_DOWNLOAD_RATE, static_cast<LPARAM>(0xFFFFFFFFu), IDC_DOWNLOAD_RATE, L"0 kb/s"},
    {MS_UPLOAD_RATE, 1536, IDC_UPLOAD_RATE, L"1.50 kb/s"},
    {MS_UPLOAD_RATE, 2560000, IDC_UPLOAD_RATE, L"2500.00 kb/s"},
    {MS_DOWNLOADED, 1048576, IDC_DOWNLOADED, L"1.00 MB"},
    {MS_DOWNLOADED, 0, IDC_DOWNLOADED, L"0.00 MB"},
    {MS_DOWNLOADED, 5368709120, IDC_DOWNLOADED, L"5120.00 MB"},
    {MS_UPLOADED, 1048576, IDC_UPLOADED, L"1.00 MB"},
    {MS_UPLOADED, 3221225472, IDC_UPLOADED, L"3072.00 MB"},
    {MS_NETWORK_TYPE, 3, IDC_NETWORK_TYPE, L"EDEG"},
    {MS_NETWORK_TYPE, 4, IDC_NETWORK_TYPE, L"WCDMA"},
    {MS_NETWORK_TYPE, 7, IDC_NETWORK_TYPE, L"HSPA"},
    {MS_NETWORK_TYPE, 0, IDC_NETWORK_TYPE, L"NA"},
    {MS_NETWORK_TYPE, 8, IDC_NETWORK_TYPE, L"NA"},
    {MS_NETWORK_TYPE, 9, IDC_NETWORK_TYPE, L"NA"},
    {MS_NETWORK_TYPE, -1, IDC_NETWORK_TYPE, L"NA"},
    {MS_OPERATOR, Text("  \"Vodafone.de\"  "), IDC_OPERATOR, L"Vodafone.de"},
    {MS_OPERATOR, Text("\"T\xC3\xBCrk Telekom\""), IDC_OPERATOR, L"T\u00FCrk Telekom"},
    {MS_APN, Text("\"internet.t-mobile\""), IDC_APN, L"internet.t-mobile"},
    {MS_APN, 0, IDC_APN, L""},
    {MS_MANUFACTURER, Text("  \"huawei\"\t "), IDC_MANUFACTURER, L"\"huawei\""},
    {MS_PORT, Text("ttyUSB2"), IDC_PORT, L"ttyUSB2"},
    {MS_MODEL, Text(" E1552\r"), IDC_MODEL, L"E1552"},
    {MS_IMEI, Text("354136012345678"), IDC_IMEI, L"354136012345678"},
    {MS_FIRMWARE, Text("11.608.13.02.00"), IDC_FIRMWARE, L"11.608.13.02.00"},
    {MS_HARDWARE, Text("\"CD25TCPV\""), IDC_HARDWARE, L"CD25TCPV"},
};

TEST_F(StatusPresentation, EachCodeShowsItsValueInItsControl) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        const Presented presented(dialog);
        for (const ShownCase& row : kShownCases) {
            SCOPED_TRACE(testing::Message() << "code " << row.code << ", payload " << row.payload);
            EXPECT_EQ(Report(dialog, row.code, row.payload), 0);
            EXPECT_EQ(Shown(dialog, row.control), row.shows);
        }
        // The custom labels keep their window text empty; a screen reader reads what they paint.
        EXPECT_EQ(seams::AccessibleNameOf(dialog.m_operator.m_hWnd), L"T\u00FCrk Telekom");
        std::wstring windowText;
        dialog.m_operator.GetWindowText(windowText);
        EXPECT_EQ(windowText, L"");
        // The network type never renames the caption beside the mode list.
        EXPECT_EQ(Shown(dialog, IDC_MODE_CAPTION), L"Mode:");
    });
}

// The label and the tray are listed separately because they part ways when the rssi is off its
// scale.
struct SignalCase {
    LPARAM rssi;
    const wchar_t* word;
    const wchar_t* percent;
    int trayPercent;
};

// The percentages follow rssi * 100 / 32 with the fraction dropped: 20 gives 62.5, shown as 62%.
// Rows such as 26 and 25, or 20 and 19, sit on both sides of the step from one word to the next.
// Off the scale the label falls back to 0%, but the tray gets the raw result: 99 gives 309 and -1
// gives -3. For INT_MAX the result would be larger than an int, so it is capped.
const SignalCase kSignalCases[] = {
    {31, L"Excellent", L"96%", 96},
    {26, L"Excellent", L"81%", 81},
    {25, L"Good", L"78%", 78},
    {20, L"Good", L"62%", 62},
    {19, L"Fair", L"59%", 59},
    {14, L"Fair", L"43%", 43},
    {13, L"Poor", L"40%", 40},
    {8, L"Poor", L"25%", 25},
    {7, L"Very Poor", L"21%", 21},
    {2, L"Very Poor", L"6%", 6},
    {1, L"No Signal", L"3%", 3},
    {0, L"No Signal", L"0%", 0},
    // Off the rssi scale: no strength to show, while the tray takes the formula's value.
    {99, L"No Signal", L"0%", 309},
    {32, L"No Signal", L"0%", 100},
    {-1, L"No Signal", L"0%", -3},
    // Past what an int holds the tray's value stops at the largest int: still one bar.
    {-64, L"No Signal", L"0%", -200},
    {INT_MAX, L"No Signal", L"0%", INT_MAX},
};

TEST_F(StatusPresentation, SignalShowsItsWordAndPercentageAndFeedsTheTray) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        const Presented presented(dialog);
        for (const SignalCase& row : kSignalCases) {
            SCOPED_TRACE(row.rssi);
            EXPECT_EQ(Report(dialog, MS_SIGNAL, row.rssi), 0);
            EXPECT_EQ(Shown(dialog, IDC_SIGNAL_QUALITY), row.word);
            EXPECT_EQ(Shown(dialog, IDC_SIGNAL_PERCENT), row.percent);
            // Read from the icon object itself, since values such as 309 and 100 appear nowhere on
            // the window.
            EXPECT_EQ(dialog.m_pTrayIcon->m_signalPercent, row.trayPercent);
        }
    });
}

TEST_F(StatusPresentation, NetworkTypeAndSignalChooseTheTrayPicture) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        const Presented presented(dialog);
        // Icons are compared by handle. That works because LoadIconW returns the same shared icon
        // each time a resource is asked for.
        EXPECT_EQ(presented.TrayIcon(), LoadIconW(nullptr, MAKEINTRESOURCEW(IDI_NO_NETWORK)));
        // Before any network type report the tray assumes WCDMA.
        Report(dialog, MS_SIGNAL, 20);
        // An rssi of 20 is 62 percent, which picks the fourth picture of the set.
        EXPECT_EQ(presented.TrayIcon(), LoadIconW(nullptr, MAKEINTRESOURCEW(IDI_SIGNAL_WCDMA_4)));
        Report(dialog, MS_NETWORK_TYPE, NT_HSPA);
        EXPECT_EQ(dialog.m_pTrayIcon->m_networkType, NT_HSPA);
        // The network type alone was reported, so the strength is remembered from the earlier
        // report and just the set of pictures changes.
        EXPECT_EQ(presented.TrayIcon(), LoadIconW(nullptr, MAKEINTRESOURCEW(IDI_SIGNAL_HSPA_4)));
        Report(dialog, MS_SIGNAL, 99);
        // The tray holds 309 percent at this point; a value above the scale gets the lowest
        // picture, not the highest.
        EXPECT_EQ(presented.TrayIcon(), LoadIconW(nullptr, MAKEINTRESOURCEW(IDI_SIGNAL_HSPA_1)));
        Report(dialog, MS_NETWORK_TYPE, NT_NONE);
        // Without a network the strength no longer counts, whatever was reported last.
        EXPECT_EQ(presented.TrayIcon(), LoadIconW(nullptr, MAKEINTRESOURCEW(IDI_NO_NETWORK)));
    });
}

// The tooltip is made again only when one of its parts changed: a repeated report leaves it, a
// new value or a new state text makes it again.
TEST_F(StatusPresentation, TheTrayTipFollowsEachPartAndOnlyThem) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        const Presented presented(dialog);
        // Looks the icon up again on each call, so it returns the tip as registered at that
        // moment, or an empty text if there is no icon.
        const auto tip = [&] {
            const auto icon = tovisk::shell::testing::IconOf(dialog.m_hWnd, TRAY_ICON_ID);
            return icon ? icon->tip : std::wstring();
        };
        Report(dialog, MS_NETWORK_TYPE, NT_HSPA);
        Report(dialog, MS_SIGNAL, 20);
        // The leading line break shows that network and signal follow a line above them, which
        // holds the state text.
        EXPECT_NE(tip().find(L"\nHSPA\nGood 62%"), std::wstring::npos) << tip();
        Report(dialog, MS_SIGNAL, 20);
        // The duration is no part of the tip, so this report and the repeated signal before it
        // must leave the text as it was.
        Report(dialog, MS_DURATION, 5);
        EXPECT_NE(tip().find(L"\nHSPA\nGood 62%"), std::wstring::npos) << tip();
        Report(dialog, MS_SIGNAL, 5);
        // An rssi of 5 gives 500 / 32 = 15.6, cut to 15.
        EXPECT_NE(tip().find(L"\nHSPA\nVery Poor 15%"), std::wstring::npos) << tip();
        Report(dialog, MS_NETWORK_TYPE, NT_GSM);
        EXPECT_NE(tip().find(L"\nGSM\nVery Poor 15%"), std::wstring::npos) << tip();
        // A state text set without a word to the tooltip reaches it with the next report.
        dialog.m_state.SetText(L"Reconnecting in 9 s");
        // A duration report changes neither network nor signal, which leaves the state text as the
        // one part that differs.
        Report(dialog, MS_DURATION, 6);
        EXPECT_EQ(tip().rfind(L"Tovisk\nReconnecting in 9 s\n", 0), 0U) << tip();
    });
}

TEST_F(StatusPresentation, RatesReachTheTrafficWindowScaledAndNegativeOnesUnscaled) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        const Presented presented(dialog);
        Report(dialog, MS_DOWNLOAD_RATE, 1536);
        // 1536 / 1024 = 1.5, the figure the label shows as well.
        EXPECT_FLOAT_EQ(presented.Traffic().m_downloadRate, 1.5F);
        Report(dialog, MS_UPLOAD_RATE, -1);
        // A negative rate is passed on as it is; scaled, it would be about -0.001 and hardly tell
        // itself from zero.
        EXPECT_FLOAT_EQ(presented.Traffic().m_uploadRate, -1.0F);
        Report(dialog, MS_DOWNLOAD_RATE, 13056);
        // The graph keeps whole numbers: 1.5 becomes 1 and 13056 / 1024 = 12.75 becomes 12. A
        // report adds a sample to the list of its own direction, which is why the upload list
        // holds a single entry.
        EXPECT_EQ(presented.Traffic().m_traffic.m_downloadSamples, (std::vector<LONG>{1, 12}));
        EXPECT_EQ(presented.Traffic().m_traffic.m_uploadSamples, std::vector<LONG>{-1});
        std::wstring title;
        presented.Traffic().GetWindowText(title);
        // The title joins the latest rate of both directions and keeps the fraction that the
        // samples drop.
        EXPECT_EQ(title, L"DL : 12.75 kb/s   UL : -1.00 kb/s");
    });
}

TEST_F(StatusPresentation, TotalsAreKeptExactlyAndANegativeOneChangesNothing) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        const Presented presented(dialog);
        // The pointer to member lets one loop run the same checks on the received and the sent
        // total.
        const struct {
            UINT code;
            LONGLONG CMyToviskDlg::*stored;
            int control;
        } totals[] = {{MS_DOWNLOADED, &CMyToviskDlg::m_bytesReceived, IDC_DOWNLOADED},
                      {MS_UPLOADED, &CMyToviskDlg::m_bytesSent, IDC_UPLOADED}};
        for (const auto& total : totals) {
            SCOPED_TRACE(total.code);
            // Above 16 MiB a float keeps only 24 significant bits; the History line needs every byte.
            for (const LONGLONG bytes : {16777217LL, 2147483648LL, 5368709121LL}) {
                Report(dialog, total.code, static_cast<LPARAM>(bytes));
                // 16777217 is 2^24 + 1, the first whole number a float cannot hold; 2147483648 is
                // one more than a signed 32-bit integer can. The last value is 5 GiB and one byte.
                EXPECT_EQ(dialog.*total.stored, bytes);
            }
            // The extra byte disappears in two decimals, so the label alone could not show that
            // the total is exact.
            EXPECT_EQ(Shown(dialog, total.control), L"5120.00 MB");
            Report(dialog, total.code, -1);
            // A negative total is ignored: the last good value stays both in the member and on the
            // label.
            EXPECT_EQ(dialog.*total.stored, 5368709121LL);
            EXPECT_EQ(Shown(dialog, total.control), L"5120.00 MB");
        }
    });
}

TEST_F(StatusPresentation, PreferencesSelectTheirEntryOnlyInRangeAndOnlyWithADriver) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        const Presented presented(dialog);
        // Both lists are set by hand to entries other than those reported next, so a report that
        // took effect would be noticed.
        dialog.m_mode.SetCurSel(4);
        dialog.m_band.SetCurSel(6);
        Report(dialog, MS_MODE_PREF, MODE_3G_ONLY);
        Report(dialog, MS_BAND_PREF, BAND_GSM_850);
        // The dialog has no driver yet, so both reports are passed over.
        EXPECT_EQ(dialog.m_mode.GetCurSel(), 4);
        EXPECT_EQ(dialog.m_band.GetCurSel(), 6);

        CDummyModem modem(L"ttyUSB9");
        // The dialog takes preference reports as soon as this pointer is set; the dummy only has
        // to exist for that.
        dialog.m_pModem = &modem;
        Report(dialog, MS_MODE_PREF, MODE_3G_ONLY);
        // Checked by the text of the chosen entry, which ties the code to what the user reads and
        // not to a position in the list.
        EXPECT_EQ(Shown(dialog, IDC_MODE), L"3G Only");
        Report(dialog, MS_BAND_PREF, BAND_WCDMA_2100);
        EXPECT_EQ(Shown(dialog, IDC_BAND), L"WCDMA(2100MHz)");
        Report(dialog, MS_BAND_PREF, BAND_ANY);
        EXPECT_EQ(Shown(dialog, IDC_BAND), L"Any");
        // 5 is the first value past the modes and 7, below, the first past the bands. Both are
        // answered with 0 and leave the selection alone, as does -1.
        for (const LPARAM outside : {5, -1}) {
            EXPECT_EQ(Report(dialog, MS_MODE_PREF, outside), 0);
        }
        for (const LPARAM outside : {7, -1}) {
            EXPECT_EQ(Report(dialog, MS_BAND_PREF, outside), 0);
        }
        EXPECT_EQ(Shown(dialog, IDC_MODE), L"3G Only");
        EXPECT_EQ(Shown(dialog, IDC_BAND), L"Any");
        // The modem is a local of this body, so the dialog must let go of it before the body ends.
        dialog.m_pModem = nullptr;
    });
}

TEST_F(StatusPresentation, CodesAboveSixteenChangeNothing) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        const Presented presented(dialog);
        // Collects the texts of the controls in kShownCases and of the two signal labels. Controls
        // with several rows are read more than once, which does no harm to a comparison.
        const auto snapshot = [&] {
            std::vector<std::wstring> texts;
            for (const ShownCase& row : kShownCases) {
                texts.push_back(Shown(dialog, row.control));
            }
            texts.push_back(Shown(dialog, IDC_SIGNAL_QUALITY));
            texts.push_back(Shown(dialog, IDC_SIGNAL_PERCENT));
            return texts;
        };
        const auto before = snapshot();
        // 17 is the first value past the known codes and UINT_MAX the largest possible. The
        // payload is a valid text, so a code wrongly taken for a text field would show up in the
        // snapshot.
        for (const UINT code : {17U, 18U, 10026U, UINT_MAX}) {
            EXPECT_EQ(Report(dialog, code, Text("Vodafone")), 0);
        }
        EXPECT_EQ(snapshot(), before);
        // These values are not all visible in the snapshot: the total kept for the History line,
        // the tray's assumed network type and the samples of the graph.
        EXPECT_EQ(dialog.m_bytesReceived, 0);
        EXPECT_EQ(dialog.m_pTrayIcon->m_networkType, NT_WCDMA);
        EXPECT_TRUE(presented.Traffic().m_traffic.m_downloadSamples.empty());
    });
}

TEST_F(StatusPresentation, ScreenshotOfTheWindowFilledByReports) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        const Presented presented(dialog);
        CDummyModem modem(L"ttyUSB2");
        // Without a driver the mode and band reports below would be ignored and their lists would
        // stay as they were.
        dialog.m_pModem = &modem;
        // The numbers make a plausible session: 4521 seconds are 01:15:21, 187392 bytes are 183
        // kb/s, and 251658240 bytes are 240 MB.
        const std::pair<UINT, LPARAM> reports[] = {
            {MS_OPERATOR, Text("\"Vodafone.de\"")},
            {MS_NETWORK_TYPE, NT_HSPA},
            {MS_SIGNAL, 23},
            {MS_APN, Text("\"web.vodafone.de\"")},
            {MS_MANUFACTURER, Text("huawei")},
            {MS_PORT, Text("ttyUSB2")},
            {MS_MODEL, Text("E1552")},
            {MS_IMEI, Text("354136012345678")},
            {MS_FIRMWARE, Text("11.608.13.02.00")},
            {MS_HARDWARE, Text("\"CD25TCPV\"")},
            {MS_MODE_PREF, MODE_3G_PREFERRED},
            {MS_BAND_PREF, BAND_ANY},
            {MS_DURATION, 4521},
            {MS_DOWNLOAD_RATE, 187392},
            {MS_UPLOAD_RATE, 22630},
            {MS_DOWNLOADED, 5368709120},
            {MS_UPLOADED, 251658240},
        };
        for (const auto& [code, payload] : reports) {
            Report(dialog, code, payload);
        }
        const std::string path = std::string(TOVISK_BUILD_DIR) + "/main-window-status.png";
        // The check is that the image could be saved; what it shows is not compared with anything.
        EXPECT_TRUE(seams::SaveWindowImage(dialog.m_hWnd, path));
        // Taken back for the same reason as above: the modem ends with this body, the dialog does
        // not.
        dialog.m_pModem = nullptr;
    });
}

}  // namespace
}  // namespace ui_test
