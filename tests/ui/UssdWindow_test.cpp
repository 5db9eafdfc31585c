// The USSD window on a simulated stick, opened from the tray menu: a menu answered with a reply,
// a balance in packed hexadecimal, and a network that never answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "messages/UssdAnswer.h"
#include "messages/UssdDlg.h"
#include "modem/Modem.h"
#include "profiles/ProfileSettings.h"
#include "res/resource.h"
#include "support/DesktopTestSupport.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

constexpr UINT_PTR kAnswerTimer = 1;

class UssdWindow : public DesktopTest {
protected:
    // The providers' database of the tests: the Huawei stick's SIM (Vodafone Spain) has a balance
    // code there, the ZTE stick's has no provider.
    void SetUp() override {
        DesktopTest::SetUp();
        m_saved = tovisk::profiles::GetProfileSettings();
        tovisk::profiles::SetProfileSettings(
            {std::string(TOVISK_FIXTURES) + "/providers/networks.xml", "", "", {}});
    }
    void TearDown() override {
        tovisk::profiles::SetProfileSettings(m_saved);
        DesktopTest::TearDown();
    }

    // Opens the window from the tray menu once the stick has answered its script, and hands it to
    // `use`.
    void WithUssdWindow(modemsim::Dialect dialect, const std::function<void(CUssdDlg&)>& use) {
        modemsim::Options options;
        options.dialect = dialect;
        WithUssdWindow(options, use);
    }
    void WithUssdWindow(const modemsim::Options& options, const std::function<void(CUssdDlg&)>& use) {
        PlugStick(options);
        m_otherDialog = [&](CDialog& dialog) {
            auto* ussd = dynamic_cast<CUssdDlg*>(&dialog);
            ASSERT_NE(ussd, nullptr);
            use(*ussd);
            seams::Click(ussd->GetDlgItem(IDCANCEL)->m_hWnd);
        };
        CWatchedWindow window;
        Run(window, [&] {
            ASSERT_NE(window.m_pModem, nullptr);
            ASSERT_TRUE(seams::RunUntil([&] { return !window.m_operator.m_text.empty(); }, 30000));
            // The provider is found by the SIM's network.
            ASSERT_TRUE(
                seams::RunUntil([&] { return !window.m_pModem->GetSimIdentity().imsi.empty(); }, 20000));
            window.SendMessage(WM_COMMAND, ID_TRAY_USSD);
        });
    }

    static bool Send(CUssdDlg& ussd, const wchar_t* code, const std::wstring& state) {
        ussd.m_code.SetWindowText(code);
        seams::Click(ussd.GetDlgItem(IDC_USSD_SEND)->m_hWnd);
        return seams::RunUntil([&] { return TextOf(ussd.m_state) == state; }, 20000);
    }

    static std::vector<std::wstring> Offered(CUssdDlg& ussd) {
        std::vector<std::wstring> codes(static_cast<std::size_t>(ussd.m_recent.GetCount()));
        for (std::size_t i = 0; i < codes.size(); ++i) {
            ussd.m_recent.GetLBText(static_cast<int>(i), codes[i]);
        }
        return codes;
    }

    tovisk::profiles::ProfileSettings m_saved;
};

TEST_F(UssdWindow, AMenuAnsweredWithAReply) {
    WithUssdWindow(modemsim::Dialect::Zte, [](CUssdDlg& ussd) {
        EXPECT_FALSE(ussd.m_reply.IsWindowEnabled());
        ASSERT_TRUE(Send(ussd, L"*101#", UssdStateText(1))) << TextOf(ussd.m_state);
        // The text's own OK and ERROR lines are part of it.
        EXPECT_EQ(TextOf(ussd.m_answer), L"Bundles:\n1. 1 GB for 2 EUR\nOK\nERROR in your choice? Reply 9");
        EXPECT_TRUE(ussd.m_reply.IsWindowEnabled());
        EXPECT_TRUE(seams::SaveWindowImage(ussd.m_hWnd, std::string(TOVISK_BUILD_DIR) + "/ussd-window.png"));
        ussd.m_reply.SetWindowText(L"1");
        seams::Click(ussd.GetDlgItem(IDC_USSD_REPLY_SEND)->m_hWnd);
        EXPECT_TRUE(seams::RunUntil([&] { return TextOf(ussd.m_answer) == L"1 GB BOOKED. OK"; }, 20000));
        EXPECT_EQ(TextOf(ussd.m_state), UssdStateText(0));
        EXPECT_FALSE(ussd.m_reply.IsWindowEnabled());
        // The code sent is offered again.
        EXPECT_EQ(ussd.m_recent.GetCount(), 1);
    });
}

TEST_F(UssdWindow, ABalanceInPackedHexadecimalAndTheSilentNetwork) {
    WithUssdWindow(modemsim::Dialect::HuaweiE, [this](CUssdDlg& ussd) {
        // The provider's balance code comes first, chosen, and stays first after other codes.
        EXPECT_EQ(Offered(ussd), std::vector<std::wstring>{L"*134#"});
        EXPECT_EQ(ussd.m_recent.GetCurSel(), 0);
        ASSERT_TRUE(Send(ussd, L"*100#", UssdStateText(0))) << TextOf(ussd.m_state);
        EXPECT_EQ(Offered(ussd), (std::vector<std::wstring>{L"*134#", L"*100#"}));
        EXPECT_EQ(TextOf(ussd.m_answer), L"Balance: 5.00 EUR. Bundle BOOKED until 31.12.");
        m_stick->SetUssdSilent(true);
        ASSERT_TRUE(
            Send(ussd, L"*100#", L"The stick has taken the request; waiting for the network's answer…"));
        ASSERT_TRUE(seams::TimerRunning(ussd.m_hWnd, kAnswerTimer));
        seams::FireTimer(ussd.m_hWnd, kAnswerTimer);
        EXPECT_EQ(TextOf(ussd.m_state), L"No answer from the network within 60 seconds.");
        ussd.m_code.SetWindowText(L"*100#\"\r\nATD123;");
        seams::Click(ussd.GetDlgItem(IDC_USSD_SEND)->m_hWnd);
        EXPECT_EQ(TextOf(ussd.m_state), L"A code is made of digits, * and #, such as *100#.");
    });
    for (const std::string& command : m_stick->ReceivedCommands()) {
        EXPECT_EQ(command.find("ATD"), std::string::npos) << command;
    }
}

// A stick left in UCS2 that refuses IRA: the window reads the set in force and writes and reads
// the plain text in it.
TEST_F(UssdWindow, PlainTextInTheCharacterSetInForce) {
    modemsim::Options options;
    options.dialect = modemsim::Dialect::Zte;
    options.charset = "UCS2";
    options.charsetFixed = true;
    WithUssdWindow(options, [](CUssdDlg& ussd) {
        ASSERT_TRUE(Send(ussd, L"*100#", UssdStateText(0))) << TextOf(ussd.m_state);
        EXPECT_EQ(TextOf(ussd.m_answer), L"Balance: 5.00 EUR. Bundle BOOKED until 31.12.");
    });
    const std::vector<std::string> commands = m_stick->ReceivedCommands();
    const auto choice = std::find(commands.begin(), commands.end(), "AT+CSCS=\"IRA\"");
    ASSERT_NE(choice, commands.end());
    EXPECT_EQ(*(choice + 1), "AT+CSCS?");
    EXPECT_NE(std::find(commands.begin(), commands.end(), "AT+CUSD=1,\"002A0031003000300023\",15"),
              commands.end());
}

TEST(MessageCenter, OffersTheLastTenCodesNewestFirst) {
    CMessageCenter center;
    for (int n = 0; n < 12; ++n) {
        center.RememberCode(L"*" + std::to_wstring(n) + L"#");
    }
    center.RememberCode(L"*5#");
    const std::vector<std::wstring> codes = center.RecentCodes();
    ASSERT_EQ(codes.size(), 10U);
    EXPECT_EQ(codes[0], L"*5#");
    EXPECT_EQ(codes[1], L"*11#");
    EXPECT_EQ(codes[9], L"*2#");
    EXPECT_EQ(center.FormFor("E1552", UssdForm::Packed), UssdForm::Packed);
    center.RememberForm("E1552", UssdForm::Plain);
    EXPECT_EQ(center.FormFor("E1552", UssdForm::Packed), UssdForm::Plain);
}

// With no window open the background hears of new messages, and of the rest only while it reads;
// a window set takes over, and the background's notice then takes nothing of the window's.
TEST(MessageCenter, ReportsGoToTheWindowElseTheBackgroundWhileItReads) {
    CMessageCenter center;
    const auto ignore = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    const HWND background = tovisk::win32::CreateMessageWindow(ignore);
    const HWND window = tovisk::win32::CreateMessageWindow(ignore);
    center.SetBackgroundWindow(background);
    center.OnFinalResult("AT+CSQ\r\n", true, "OK");
    center.OnNewMessage("SM", 3);
    center.OnFinalResult("AT+CSQ\r\n", true, "OK");
    std::vector<MessageReport> taken = center.Take(background);
    ASSERT_EQ(taken.size(), 1U);
    EXPECT_EQ(taken[0].kind, MessageReport::Kind::NewMessage);
    EXPECT_EQ(taken[0].store, "SM");
    EXPECT_EQ(taken[0].index, 3);
    center.SetBackgroundReading(true);
    center.OnListedMessage(3, "07911326");
    center.OnFinalResult("AT+CMGL=4\r\n", true, "OK");
    EXPECT_EQ(center.Take(background).size(), 2U);

    center.OnNewMessage("ME", 0);
    center.SetWindow(window);
    EXPECT_FALSE(center.BackgroundReading());
    center.OnNewMessage("SM", 4);
    EXPECT_TRUE(center.Take(background).empty()) << "what waited for the background went with the change";
    taken = center.Take(window);
    ASSERT_EQ(taken.size(), 1U);
    EXPECT_EQ(taken[0].index, 4);
    center.SetBackgroundReading(true);
    EXPECT_FALSE(center.BackgroundReading()) << "a window reads for itself";
    center.SetWindow(nullptr);

    // A window that reads no stores (USSD) leaves new messages to the background, and shares the
    // final results with it while it reads.
    center.SetWindow(window, false);
    center.SetBackgroundReading(true);
    center.OnNewMessage("SM", 6);
    center.OnFinalResult("AT+CMGL=4\r\n", true, "OK");
    center.OnUssdAnswer("+CUSD: 0,\"Hi\",15");
    taken = center.Take(window);
    ASSERT_EQ(taken.size(), 2U);
    EXPECT_EQ(taken[0].kind, MessageReport::Kind::Final);
    EXPECT_EQ(taken[1].kind, MessageReport::Kind::Ussd);
    taken = center.Take(background);
    ASSERT_EQ(taken.size(), 2U);
    EXPECT_EQ(taken[0].kind, MessageReport::Kind::NewMessage);
    EXPECT_EQ(taken[1].kind, MessageReport::Kind::Final);
    center.SetWindow(nullptr);
    EXPECT_TRUE(center.BackgroundReading());
    center.SetBackgroundWindow(nullptr);
    center.OnNewMessage("SM", 5);
    EXPECT_TRUE(center.Take(background).empty());
    DestroyWindow(background);
    DestroyWindow(window);
}

}  // namespace
}  // namespace ui_test
