// The main window bringing the system up and down: discovery with and without a stick, where the
// windows go, the profile list, the Apply buttons, the close request and what the log keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "base/StopRequest.h"
#include "dialup/Dialup.h"
#include "modem/Modem.h"
#include "ras/SimulatedRas.h"
#include "res/resource.h"
#include "support/DesktopTestSupport.h"
#include "ui/TrafficDlg.h"
#include "ui/TrayMessages.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;
namespace sim = tovisk::ras::sim;

const std::string kBanner =
    "---------------------------------- Application Starting ----------------------------------";

// The commands a test sent to set preferences, in order (the start-up script only asks for them).
std::vector<std::string> PreferenceCommands(const modemsim::Simulator& stick) {
    std::vector<std::string> sent;
    for (const std::string& command : stick.ReceivedCommands()) {
        if (command.starts_with("AT^SYSCFG=") || command.starts_with("AT+CGDCONT=")) {
            sent.push_back(command);
        }
    }
    return sent;
}

class StartupShutdown : public DesktopTest {};

TEST_F(StartupShutdown, WithoutAStickTheBoxComesBeforeTheWindowAndTheFieldsReadNA) {
    CWatchedWindow window;
    Run(window, [&] {
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, L"No Modem Found!!");
        EXPECT_EQ(Boxes()[0].caption, L"Error");
        EXPECT_EQ(Boxes()[0].type, static_cast<UINT>(MB_OK));
        EXPECT_EQ(Boxes()[0].owner, window.m_hWnd);
        EXPECT_FALSE(Boxes()[0].ownerVisible);

        EXPECT_EQ(window.m_pModem, nullptr);
        for (const CStatic* field : {&window.m_port, &window.m_manufacturer, &window.m_model,
                                     &window.m_firmware, &window.m_imei, &window.m_hardware}) {
            EXPECT_EQ(TextOf(*field), L"NA");
        }
        EXPECT_EQ(window.m_operator.m_text, L"NA");
        EXPECT_EQ(window.m_profile.GetCount(), 0);
        // Dial progress still has a window to go to.
        EXPECT_EQ(g_pDialOwner.load(), &window);

        // Without a driver the Apply buttons do nothing, not even refuse a bad name.
        window.m_mode.SetCurSel(2);
        window.m_apn.SetWindowText(L"bad\"name");
        seams::Click(window.GetDlgItem(IDC_APPLY_NETWORK)->m_hWnd);
        seams::Click(window.m_applyApn.m_hWnd);
        EXPECT_EQ(Boxes().size(), 1u);
    });
    EXPECT_EQ(g_pDialOwner.load(), nullptr);
    const std::vector<std::string> log = LogLines();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Error : Invalid access point name"), 0);
}

TEST_F(StartupShutdown, AStopDuringDiscoveryShowsNoBoxAndStartsNoDriver) {
    modemsim::Simulator& stick = PlugStick();
    // The stop comes while the probe waits for the stick's answers.
    std::thread stopper([&stick] {
        stick.WaitForCommands(1, 10000);
        RequestStop();
    });
    CWatchedWindow window;
    Run(window, [&] {
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(window.m_pModem, nullptr);
        EXPECT_EQ(TextOf(window.m_port), L"NA");
    });
    stopper.join();
    const std::vector<std::string> log = LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Info : Modem Found"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "Info : Creating a Huawei Modem"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "Error: No Modem Found"), log.end());
}

TEST_F(StartupShutdown, WithAHuaweiStickTheWindowFillsFromItAndSitsAboveTheTaskbar) {
    sim::SetEntries({L"Zeta Mobile", L"Alpha Web", L"Mid Net"});
    modemsim::Simulator& stick = PlugStick();
    CWatchedWindow window;
    Run(window, [&] {
        EXPECT_TRUE(Boxes().empty());
        ASSERT_NE(window.m_pModem, nullptr);
        EXPECT_EQ(TextOf(window.m_port), Wide(stick.PortPath()));

        // The phonebook in its own order, though the list sorts what it is given.
        ASSERT_EQ(window.m_profile.GetCount(), 3);
        const wchar_t* const entries[] = {L"Zeta Mobile", L"Alpha Web", L"Mid Net"};
        for (int i = 0; i < 3; ++i) {
            std::wstring item;
            window.m_profile.GetLBText(i, item);
            EXPECT_EQ(item, entries[i]);
        }
        EXPECT_EQ(window.m_profile.GetCurSel(), 0);

        // 5 pixels in from the right and above the taskbar; the traffic window beside it, directly
        // above the taskbar, covering none of its fields.
        CRect main;
        window.GetWindowRect(&main);
        EXPECT_EQ(main.right, 1275);
        EXPECT_EQ(main.bottom, 755);
        EXPECT_EQ(main.Width(), 335);
        EXPECT_EQ(main.Height(), 475);
        CRect traffic;
        window.m_pTrafficDlg->GetWindowRect(&traffic);
        EXPECT_EQ(traffic.right, main.left - 5);
        EXPECT_EQ(traffic.bottom, kWorkArea.bottom);
        EXPECT_TRUE(window.m_pTrafficDlg->IsWindowVisible());
        const auto icon = tovisk::shell::testing::IconOf(window.m_hWnd, TRAY_ICON_ID);
        ASSERT_TRUE(icon.has_value());
        EXPECT_EQ(icon->callbackMessage, WM_TRAY_NOTIFY);

        // What the stick says about itself reaches the fields.
        EXPECT_TRUE(seams::RunUntil(
            [&] {
                return TextOf(window.m_hardware) == L"CD96TCPU" && TextOf(window.m_apn) == L"internet" &&
                       window.m_operator.m_text == L"vodafone ES";
            },
            20000));
        EXPECT_EQ(TextOf(window.m_manufacturer), L"huawei");
        EXPECT_EQ(TextOf(window.m_model), L"E1552");
        EXPECT_EQ(TextOf(window.m_firmware), L"11.608.13.02.00");
        EXPECT_EQ(TextOf(window.m_imei), L"353143031864565");

        // A road to the end that passes the close request by: the driver is closed all the same.
        window.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(window.m_pModem, nullptr);
    EXPECT_EQ(window.m_pTrafficDlg, nullptr);
    EXPECT_FALSE(tovisk::shell::testing::IconOf(window.m_hWnd, TRAY_ICON_ID).has_value());

    const std::vector<std::string> expected = {
        kBanner,
        "Info : Initializing main dialog",
        "Info : Searching for modem",
        "Info : Ports List :",
        "\tHUAWEI Mobile Connect - 3G PC UI Interface",
        "Info : Modem Found",
        "Info : Creating a Huawei Modem",
        "Info : Initialize Huawei modem",
        "Info : Application Shutting down",
    };
    EXPECT_EQ(LogLines(), expected);
}

TEST_F(StartupShutdown, ApplyButtonsQueueTheirCommandsAndRefuseABadName) {
    modemsim::Simulator& stick = PlugStick();
    CWatchedWindow window;
    Run(window, [&] {
        ASSERT_NE(window.m_pModem, nullptr);
        struct NetworkRow {
            int mode;
            int band;
        };
        // No selection means "Any" for both.
        for (const NetworkRow row : {NetworkRow{-1, -1}, NetworkRow{2, 5}, NetworkRow{0, 3}}) {
            window.m_mode.SetCurSel(row.mode);
            window.m_band.SetCurSel(row.band);
            seams::Click(window.GetDlgItem(IDC_APPLY_NETWORK)->m_hWnd);
        }
        // Only "internet" goes out: an empty name is no command, a quote or a line end would break it.
        for (const wchar_t* apn : {L"", L"internet", L"bad\"quote", L"two\r\nlines"}) {
            window.m_apn.SetWindowText(apn);
            seams::Click(window.m_applyApn.m_hWnd);
        }
        const std::vector<std::string> expected = {
            "AT^SYSCFG=2,0,3FFFFFFF,2,4",
            "AT^SYSCFG=14,2,00400000,2,4",
            "AT^SYSCFG=13,1,00000080,2,4",
            "AT+CGDCONT=1,\"IP\",\"internet\"",
        };
        EXPECT_TRUE(
            seams::RunUntil([&] { return PreferenceCommands(stick).size() >= expected.size(); }, 20000));
        EXPECT_EQ(PreferenceCommands(stick), expected);

        ASSERT_EQ(Boxes().size(), 2u);
        for (const ShownBox& box : Boxes()) {
            EXPECT_EQ(box.text, L"Invalid access point name");
            EXPECT_EQ(box.caption, L"Error");
            EXPECT_EQ(box.owner, window.m_hWnd);
        }
        // Exit chosen twice: the second request finds the driver closed already.
        window.PostMessage(WM_CLOSE);
        window.PostMessage(WM_CLOSE);
    });
    const std::vector<std::string> log = LogLines();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Error : Invalid access point name"), 2);
    EXPECT_EQ(log.back(), "Info : Application Shutting down");
}

}  // namespace
}  // namespace ui_test
