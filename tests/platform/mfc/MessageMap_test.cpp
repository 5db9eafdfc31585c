// Message maps: a class's own entries, its base's entries, commands and notifications by control,
// the application's map for commands no window takes, and the default handling of the rest.
#include <gtest/gtest.h>

#include "support/TestDialog.h"
#include "user32/testing/FrameworkTesting.h"

namespace framework_test {
namespace {

using tovisk::user32::testing::Click;
using tovisk::user32::testing::ModalAnswer;

class CHelpApp : public CWinApp {
public:
    int m_helps = 0;

protected:
    void OnAppHelp() { ++m_helps; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpApp, CWinApp)
ON_COMMAND(ID_HELP, &CHelpApp::OnAppHelp)
END_MESSAGE_MAP()

// Runs `body` with the test dialog open modally, then ends it.
void WithOpenDialog(CTestDialog& dialog, const std::function<void(CTestDialog&)>& body) {
    ModalAnswer answer([&](CDialog&) {
        body(dialog);
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST(MessageMap, EntriesOfTheClassAndOfItsBasesInOrder) {
    TestResources resources;
    CTestDialog dialog;
    WithOpenDialog(dialog, [](CTestDialog& open) {
        // Only the base class handles this message; its result comes back to the sender.
        EXPECT_EQ(open.SendMessage(WM_TEST_BASE, 3), 7);
        // Both classes map WM_TIMER: the derived class's entry wins.
        open.SendMessage(WM_TIMER, 9);
        EXPECT_EQ(open.SendMessage(WM_TEST_SENT, 21), 42);
        // Nobody maps this one; the default handling answers 0.
        EXPECT_EQ(open.SendMessage(WM_USER + 99), 0);
    });
    const std::vector<std::wstring> expected = {L"init", L"base 3", L"timer 9", L"sent 21", L"destroy"};
    EXPECT_EQ(dialog.m_log, expected);
}

TEST(MessageMap, CommandsAndNotificationsGoByControlNumber) {
    TestResources resources;
    CTestDialog dialog;
    WithOpenDialog(dialog, [](CTestDialog& open) {
        Click(open.GetDlgItem(kButton)->m_hWnd);
        // A menu's command (code 0) for a number the map has, and one for a number it lacks.
        open.SendMessage(WM_COMMAND, MAKEWPARAM(kCommandA, 0));
        open.SendMessage(WM_COMMAND, MAKEWPARAM(kCommandB, 0));
        NMHDR otherControl{nullptr, kList, DTN_DATETIMECHANGE};
        open.SendMessage(WM_NOTIFY, kList, reinterpret_cast<LPARAM>(&otherControl));
    });
    const std::vector<std::wstring> expected = {L"init", L"button", L"command A", L"destroy"};
    EXPECT_EQ(dialog.m_log, expected);
}

TEST(MessageMap, CommandsNoWindowTakesReachTheApplication) {
    TestResources resources;
    CHelpApp app;
    CTestDialog dialog;
    WithOpenDialog(dialog, [](CTestDialog& open) { open.SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP, 0)); });
    EXPECT_EQ(app.m_helps, 1);
}

TEST(MessageMap, OkAndCancelEndTheDialogWithTheirResult) {
    TestResources resources;
    struct Case {
        WORD command;
        INT_PTR result;
    };
    for (const Case& c : {Case{IDOK, IDOK}, Case{IDCANCEL, IDCANCEL}}) {
        CTestDialog dialog;
        ModalAnswer answer(
            [&](CDialog& open) { open.SendMessage(WM_COMMAND, MAKEWPARAM(c.command, BN_CLICKED)); });
        EXPECT_EQ(dialog.DoModal(), c.result) << c.command;
        EXPECT_EQ(dialog.m_hWnd, nullptr);
    }
}

}  // namespace
}  // namespace framework_test
