// The auto-hide with a person at work: the pointer over any control counts as over the window (moved
// through the window system, as a person moves it), and the window stays up while a key was typed
// in the last five seconds or one of its dialogs or combo box lists is open.
#include <gtest/gtest.h>

#include <QComboBox>

#include "res/resource.h"
#include "support/DesktopTestSupport.h"
#include "ui/TrafficDlg.h"
#include "user32/detail/NativeWindow.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

class AutoHide : public DesktopTest {
protected:
    static bool TimerRuns(const CWnd& window) { return seams::TimerRunning(window.m_hWnd, AUTOHIDE_TIMER); }
    // A point of the control on the screen.
    static POINT Over(const CWnd& control) {
        CRect rect;
        control.GetWindowRect(&rect);
        return {rect.left + 5, rect.top + 5};
    }
    // Fires the timer, which must be running; whether the window hid.
    static bool HidesNow(const CWnd& window) {
        EXPECT_TRUE(seams::FireTimer(window.m_hWnd, AUTOHIDE_TIMER));
        return window.IsWindowVisible() == FALSE;
    }
};

TEST_F(AutoHide, ThePointerOverAnyControlCountsAsOverTheWindow) {
    CWatchedWindow window;
    Run(window, [&] {
        seams::ProcessPending();  // the window shows on the screen
        // Over the user name field the hiding is off; over a label, then the desktop, it starts again.
        seams::SetCursorPosition(Over(window.m_userName));
        seams::ProcessPending();
        EXPECT_TRUE(window.m_bMouseTracking);
        EXPECT_FALSE(TimerRuns(window));
        seams::SetCursorPosition(Over(window.m_operatorCaption));
        seams::ProcessPending();
        EXPECT_FALSE(TimerRuns(window));
        seams::SetCursorPosition({5, 5});
        seams::ProcessPending();
        EXPECT_FALSE(window.m_bMouseTracking);
        EXPECT_TRUE(TimerRuns(window));
        // A visit that touched only a label arms the hiding again on leaving.
        seams::SetCursorPosition(Over(window.m_state));
        seams::ProcessPending();
        EXPECT_FALSE(TimerRuns(window));
        seams::SetCursorPosition({5, 5});
        seams::ProcessPending();
        EXPECT_TRUE(HidesNow(window));
    });
}

TEST_F(AutoHide, TheTrafficWindowTurnsOpaqueOverItsGraph) {
    CWatchedWindow window;
    Run(window, [&] {
        seams::ProcessPending();
        CTrafficDlg& traffic = *window.m_pTrafficDlg;
        const double away = seams::OpacityOf(traffic.m_hWnd);
        seams::SetCursorPosition(Over(*traffic.GetDlgItem(IDC_TRAFFIC_GRAPH)));
        seams::ProcessPending();
        EXPECT_DOUBLE_EQ(seams::OpacityOf(traffic.m_hWnd), 1.0);
        EXPECT_LT(away, 1.0);
        seams::SetCursorPosition({5, 5});
        seams::ProcessPending();
        EXPECT_DOUBLE_EQ(seams::OpacityOf(traffic.m_hWnd), away);
    });
}

TEST_F(AutoHide, AKeyTypedOrAnOpenDialogOrListHoldsTheHidingOff) {
    CWinApp app;  // whose main window owns the About box
    CWatchedWindow window;
    app.m_pMainWnd = &window;
    bool shownUnderTheDialog = false;
    m_otherDialog = [&](CDialog& dialog) {
        shownUnderTheDialog = !HidesNow(window);
        dialog.EndDialog(IDCANCEL);
    };
    Run(window, [&] {
        seams::ActivateWindow(window.m_hWnd);
        seams::PressKey(window.m_hWnd, Qt::Key_A);
        EXPECT_FALSE(HidesNow(window));
        // It looks again no later than five seconds after the key.
        EXPECT_TRUE(TimerRuns(window));
        seams::ForgetInput();

        window.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX);
        EXPECT_TRUE(shownUnderTheDialog);

        auto* list =
            static_cast<QComboBox*>(tovisk::user32::detail::NativeOf(window.m_band.m_hWnd)->Widget());
        // (Offscreen a popup closes on the next turn of the loop, so the timer fires at once.)
        list->showPopup();
        EXPECT_TRUE(window.m_band.GetDroppedState());
        EXPECT_FALSE(HidesNow(window));
        list->hidePopup();
        seams::ProcessPending();
        EXPECT_TRUE(HidesNow(window));
    });
    app.m_pMainWnd = nullptr;
}

}  // namespace
}  // namespace ui_test
