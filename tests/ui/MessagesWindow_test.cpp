// The Messages window on a simulated stick: the stores' messages newest first, a message that
// arrives while it is open (listed, and handed to the notification), a delete, a long message sent
// in parts, and the service centre shown; a message that arrives while it is closed (or while the
// USSD window is open) is told all the same, and listed once it opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/MessagesDlg.h"
#include "messages/UssdAnswer.h"
#include "messages/UssdDlg.h"
#include "res/resource.h"
#include "support/DesktopTestSupport.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

constexpr const char* kPart1 =
    "0891945102000000F0440D91947116325476F8000042305041700380130500032A03018C69F99C0E8287E5741608";
constexpr const char* kPart3 =
    "0891945102000000F0440D91947116325476F80000423050417023800D0500032A0303E8E8B49CEC02";
constexpr const char* kVodafone = "0891945102000000F0040ED0D637396C7EBBCB00003221133295950A02C834";
constexpr const char* kHello = "07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07";

class MessagesWindow : public DesktopTest {};

TEST_F(MessagesWindow, ListsReceivesDeletesAndSends) {
    modemsim::Options options;
    options.dialect = modemsim::Dialect::HuaweiE;
    options.unsolicitedIntervalMs = 0;
    options.storedMessages = {{"SM", kPart3}, {"ME", kVodafone}, {"SM", kPart1}};
    modemsim::Simulator& stick = PlugStick(options);
    std::vector<std::wstring> notified;
    m_otherDialog = [&](CDialog& dialog) {
        auto* messages = dynamic_cast<CMessagesDlg*>(&dialog);
        ASSERT_NE(messages, nullptr);
        CListCtrl& list = messages->m_list;
        ASSERT_TRUE(seams::RunUntil([&] { return list.GetItemCount() == 2; }, 20000));
        EXPECT_EQ(list.GetItemText(0, 0), L"+4917612345678");
        EXPECT_EQ(list.GetItemText(0, 1), L"2024-03-05 14:07 (UTC+02:00)");
        EXPECT_EQ(list.GetItemText(0, 2), L"SIM");
        EXPECT_EQ(list.GetItemText(0, 3), L"First part, […]third. (incomplete)");
        // Its zone is west of UTC: in UTC it is newer than it reads, yet older than the one above.
        EXPECT_EQ(list.GetItemText(1, 0), L"Vodafone");
        EXPECT_EQ(list.GetItemText(1, 1), L"2023-12-31 23:59 (UTC-05:00)");
        EXPECT_EQ(list.GetItemText(1, 2), L"Stick");
        EXPECT_TRUE(seams::RunUntil([&] { return TextOf(messages->m_centre) == L"+4915200000000"; }, 20000));

        stick.DeliverMessage("ME", kHello);
        ASSERT_TRUE(seams::RunUntil([&] { return list.GetItemCount() == 3 && !notified.empty(); }, 20000));
        EXPECT_EQ(notified, std::vector<std::wstring>{L"New message from +31641600986|How are you?"});
        EXPECT_TRUE(
            seams::SaveWindowImage(messages->m_hWnd, std::string(TOVISK_BUILD_DIR) + "/messages-window.png"));

        EXPECT_EQ(list.GetItemText(2, 0), L"+31641600986");
        list.SetSelectionMark(1);
        seams::Click(messages->GetDlgItem(IDC_SMS_DELETE)->m_hWnd);
        ASSERT_TRUE(seams::RunUntil([&] { return list.GetItemCount() == 2; }, 20000));
        EXPECT_EQ(list.GetItemText(1, 0), L"+31641600986");

        messages->m_to.SetWindowText(L"+4917612345678\r\nATD");
        messages->m_text.SetWindowText(std::wstring(200, L'x').c_str());
        seams::Click(messages->GetDlgItem(IDC_SMS_SEND)->m_hWnd);
        EXPECT_EQ(TextOf(messages->m_notice),
                  L"The recipient must be a phone number: digits, with an optional + in front.");
        messages->m_to.SetWindowText(L"+4917612345678");
        seams::Click(messages->GetDlgItem(IDC_SMS_SEND)->m_hWnd);
        EXPECT_TRUE(seams::RunUntil(
            [&] { return TextOf(messages->m_notice) == L"The message has been sent."; }, 20000))
            << TextOf(messages->m_notice);
        EXPECT_EQ(stick.SentMessages().size(), 2U);
        seams::Click(messages->GetDlgItem(IDCANCEL)->m_hWnd);
    };
    CWatchedWindow window;
    Run(window, [&] {
        ASSERT_NE(window.m_pModem, nullptr);
        ASSERT_TRUE(seams::RunUntil([&] { return !window.m_operator.m_text.empty(); }, 30000));
        CMessagesDlg messages(
            window.m_pModem, window.m_messageCenter,
            [&](const std::wstring& title, const std::wstring& text) {
                notified.push_back(title + L"|" + text);
            },
            &window);
        messages.DoModal();
    });
}

TEST_F(MessagesWindow, AMessageArrivingWhileItIsClosedIsToldAndListedLater) {
    modemsim::Options options;
    options.dialect = modemsim::Dialect::Zte;
    options.unsolicitedIntervalMs = 0;
    options.storedMessages = {{"ME", kVodafone}};
    modemsim::Simulator& stick = PlugStick(options);
    std::vector<std::wstring> notified;
    int listed = -1;
    m_otherDialog = [&](CDialog& dialog) {
        // The USSD window hears its own answers while the message watch tells of a new message.
        if (auto* ussd = dynamic_cast<CUssdDlg*>(&dialog)) {
            stick.DeliverMessage("SM", kPart1);
            ussd->m_code.SetWindowText(L"*100#");
            seams::Click(ussd->GetDlgItem(IDC_USSD_SEND)->m_hWnd);
            EXPECT_TRUE(seams::RunUntil([&] { return notified.size() == 3; }, 20000));
            EXPECT_TRUE(seams::RunUntil([&] { return TextOf(ussd->m_state) == UssdStateText(0); }, 20000))
                << TextOf(ussd->m_state);
            seams::Click(ussd->GetDlgItem(IDCANCEL)->m_hWnd);
            return;
        }
        auto* messages = dynamic_cast<CMessagesDlg*>(&dialog);
        ASSERT_NE(messages, nullptr);
        EXPECT_TRUE(seams::RunUntil([&] { return messages->m_list.GetItemCount() == 2; }, 20000));
        listed = messages->m_list.GetItemCount();
        // Sent in 2002, it is below the one that was there.
        EXPECT_EQ(messages->m_list.GetItemText(1, 0), L"+31641600986");
        EXPECT_EQ(messages->m_list.GetItemText(1, 2), L"SIM");
        seams::Click(messages->GetDlgItem(IDCANCEL)->m_hWnd);
    };
    CWatchedWindow window;
    window.m_notify = [&](const std::wstring& title, const std::wstring& text) {
        notified.push_back(title + L"|" + text);
    };
    Run(window, [&] {
        ASSERT_NE(window.m_pModem, nullptr);
        ASSERT_TRUE(seams::RunUntil([&] { return !window.m_operator.m_text.empty(); }, 30000));
        stick.DeliverMessage("SM", kHello);
        ASSERT_TRUE(seams::RunUntil([&] { return !notified.empty(); }, 20000));
        EXPECT_EQ(notified, std::vector<std::wstring>{L"New message from +31641600986|How are you?"});
        // Once its reads are answered the watch stops hearing the status script's results.
        EXPECT_TRUE(seams::RunUntil([&] { return !window.m_messageCenter.BackgroundReading(); }, 20000));
        EXPECT_EQ(notified.size(), 1U);
        window.SendMessage(WM_COMMAND, ID_TRAY_MESSAGES);
        EXPECT_EQ(listed, 2);
        // With the window closed again, the next message is told as well.
        stick.DeliverMessage("ME", kPart3);
        EXPECT_TRUE(seams::RunUntil([&] { return notified.size() == 2; }, 20000));
        window.SendMessage(WM_COMMAND, ID_TRAY_USSD);
    });
    ASSERT_EQ(notified.size(), 3U);
    EXPECT_EQ(notified[1].substr(0, 32), L"New message from +4917612345678|");
    EXPECT_EQ(notified[2].substr(0, 32), L"New message from +4917612345678|");
}

}  // namespace
}  // namespace ui_test
