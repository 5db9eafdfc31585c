// The main window's keys as the window system delivers them: Escape hides the window where a tray
// brings it back and otherwise asks to close (never ending the program unasked), and Enter in the
// login fields presses Connect.
#include <gtest/gtest.h>

#include <QWidget>

#include "dialup/Dialup.h"
#include "support/DesktopTestSupport.h"
#include "user32/detail/NativeWindow.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

class Keys : public DesktopTest {
protected:
    static void Focus(const CWnd& control) {
        seams::ActivateWindow(::GetParent(control.m_hWnd));
        tovisk::user32::detail::NativeOf(control.m_hWnd)->Widget()->setFocus();
        seams::ProcessPending();
    }
    // How often "Disconnect on exit?" was asked.
    int ExitQuestions() const {
        int asked = 0;
        for (const ShownBox& box : Boxes()) {
            asked += box.text == L"Disconnect on exit?" ? 1 : 0;
        }
        return asked;
    }
    void Connect(CWatchedWindow& window) {
        OfferProfile(window);
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Connected));
    }
};

TEST_F(Keys, EscapeHidesTheWindowWhereATrayBringsItBack) {
    CWatchedWindow window;
    Run(window, [&] {
        Connect(window);
        seams::PressKey(window.m_hWnd, Qt::Key_Escape);
        seams::ProcessPending();
        EXPECT_FALSE(window.IsWindowVisible());
        EXPECT_TRUE(::IsWindow(window.m_hWnd));
        EXPECT_EQ(ExitQuestions(), 0);
        // Still running: the test's own close request ends it.
        window.ending = false;
        AnswerBoxes(IDNO);
    });
}

TEST_F(Keys, EscapeWithoutATrayTakesTheCloseRequestsWayWithItsQuestion) {
    tovisk::shell::testing::NotificationAreaOverride noTray(false);
    AnswerBoxes(IDNO);
    CWatchedWindow window;
    Run(window, [&] {
        Connect(window);
        seams::PressKey(window.m_hWnd, Qt::Key_Escape);
        seams::ProcessPending();
    });
    EXPECT_EQ(ExitQuestions(), 1);
    // Answered No: the link outlives the program, as the close box would leave it.
    EXPECT_TRUE(g_bConnected);
}

TEST_F(Keys, EnterInTheUserNameOrPasswordPressesConnectAndElsewhereDoesNothing) {
    CWatchedWindow window;
    Run(window, [&] {
        OfferProfile(window);
        Focus(window.m_apn);
        seams::PressKey(window.m_hWnd, Qt::Key_Return);
        seams::ProcessPending();
        EXPECT_TRUE(window.reports.empty());
        EXPECT_TRUE(window.IsWindowVisible());
        Focus(window.m_password);
        seams::PressKey(window.m_hWnd, Qt::Key_Return);
        EXPECT_TRUE(RunUntilReported(window, RASCS_Connected));
        window.ending = false;
        AnswerBoxes(IDYES);
    });
}

}  // namespace
}  // namespace ui_test
