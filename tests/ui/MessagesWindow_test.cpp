// The Messages window on a simulated stick: the stores' messages newest first, a message that
// arrives while it is open (listed, and handed to the notification), a delete, a long message sent
// in parts, and the service centre shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/MessagesDlg.h"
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

}  // namespace
}  // namespace ui_test
