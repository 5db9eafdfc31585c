// The USSD window on a simulated stick, opened from the tray menu: a menu answered with a reply,
// a balance in packed hexadecimal, and a network that never answers.
#include <gtest/gtest.h>

#include <string>

#include "messages/UssdAnswer.h"
#include "messages/UssdDlg.h"
#include "res/resource.h"
#include "support/DesktopTestSupport.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

constexpr UINT_PTR kAnswerTimer = 1;

class UssdWindow : public DesktopTest {
protected:
    // Opens the window from the tray menu once the stick has answered its script, and hands it to
    // `use`.
    void WithUssdWindow(modemsim::Dialect dialect, const std::function<void(CUssdDlg&)>& use) {
        PlugStick(dialect);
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
            window.SendMessage(WM_COMMAND, ID_TRAY_USSD);
        });
    }

    static bool Send(CUssdDlg& ussd, const wchar_t* code, const std::wstring& state) {
        ussd.m_code.SetWindowText(code);
        seams::Click(ussd.GetDlgItem(IDC_USSD_SEND)->m_hWnd);
        return seams::RunUntil([&] { return TextOf(ussd.m_state) == state; }, 20000);
    }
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
        ASSERT_TRUE(Send(ussd, L"*100#", UssdStateText(0))) << TextOf(ussd.m_state);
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

}  // namespace
}  // namespace ui_test
