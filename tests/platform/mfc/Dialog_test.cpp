// Dialogs: the close request queues Cancel behind earlier messages, modal dialogs nest and disable
// their owner, modeless dialogs only hide when ended, and a destroyed dialog lets go of its controls.
#include <gtest/gtest.h>

#include "support/TestDialog.h"
#include "user32/testing/FrameworkTesting.h"

namespace framework_test {
namespace {

using tovisk::user32::testing::ModalAnswer;
using tovisk::user32::testing::RunUntil;

constexpr int kAbortResult = 3;

TEST(Dialog, CloseRequestEndsTheDialogAfterTheMessagesQueuedBeforeIt) {
    TestResources resources;
    CTestDialog dialog;
    ModalAnswer answer([&](CDialog&) {
        dialog.PostMessage(WM_TEST_POSTED, 1);
        dialog.SendMessage(WM_CLOSE);
        dialog.PostMessage(WM_TEST_POSTED, 2);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // What came after the Cancel command finds the dialog ended, whether or not it is still handled.
    const std::vector<std::wstring> expected = {L"init", L"close", L"posted 1", L"cancel"};
    ASSERT_GE(dialog.m_log.size(), expected.size());
    EXPECT_EQ(std::vector<std::wstring>(dialog.m_log.begin(), dialog.m_log.begin() + 4), expected);
    EXPECT_EQ(dialog.m_log.back(), L"destroy");
}

TEST(Dialog, ModalDialogsNestAndDisableTheirOwnerMeanwhile) {
    TestResources resources;
    CTestDialog outer;
    CTestDialog inner;
    inner.m_pParentWnd = &outer;
    bool ownerDisabled = false;
    INT_PTR innerResult = 0;
    ModalAnswer answer([&](CDialog& open) {
        if (&open == &outer) {
            innerResult = inner.DoModal();
            // Back in the outer dialog's handler, with the owner enabled again.
            EXPECT_TRUE(outer.IsWindowEnabled());
            outer.EndDialog(IDOK);
        } else {
            ownerDisabled = !outer.IsWindowEnabled();
            inner.EndDialog(IDCANCEL);
        }
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_EQ(answer.Count(), 2);
}

TEST(Dialog, EndingInsideOnInitDialogNeverShowsIt) {
    TestResources resources;
    CTestDialog dialog;
    dialog.m_onInit = [](CTestDialog& open) { open.EndDialog(kAbortResult); };
    ModalAnswer answer([](CDialog&) { ADD_FAILURE() << "the dialog showed"; });
    EXPECT_EQ(dialog.DoModal(), kAbortResult);
}

TEST(Dialog, ModelessDialogHidesWhenEndedAndDestroysWithItsObject) {
    TestResources resources;
    HWND window = nullptr;
    {
        CBaseTestDialog tool(kToolWindow);
        ASSERT_TRUE(tool.Create(kToolWindow, CWnd::GetDesktopWindow()));
        window = tool.m_hWnd;
        EXPECT_TRUE(tool.IsWindowVisible());  // its template says WS_VISIBLE
        tool.EndDialog(IDCANCEL);
        EXPECT_FALSE(tool.IsWindowVisible());
        EXPECT_TRUE(IsWindow(window));
        // The close box takes the cancel path, which only hides a modeless dialog.
        tool.ShowWindow(SW_SHOW);
        tool.SendMessage(WM_CLOSE);
        EXPECT_TRUE(RunUntil([&] { return !tool.IsWindowVisible(); }));
        EXPECT_TRUE(IsWindow(window));
    }
    EXPECT_FALSE(IsWindow(window));
}

TEST(Dialog, DestroyingUnbindsTheControlsAndReportsWmDestroy) {
    TestResources resources;
    CTestDialog dialog;
    HWND painted = nullptr;
    ModalAnswer answer([&](CDialog&) {
        painted = dialog.m_painted.m_hWnd;
        EXPECT_EQ(CWnd::FromHandle(painted), &dialog.m_painted);
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(dialog.m_painted.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(painted));
    EXPECT_EQ(dialog.m_log.back(), L"destroy");
}

TEST(Dialog, MissingTemplateFailsWithoutAWindow) {
    TestResources resources;
    CDialog dialog(999);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

}  // namespace
}  // namespace framework_test
