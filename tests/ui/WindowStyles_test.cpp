// What each window asks of the window manager, from its template's styles, and where a window that
// nobody placed shows: over its owner, or in the middle of the work area while the owner is hidden.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "res/ResourceParts.h"
#include "res/resource.h"
#include "support/UiTestSupport.h"
#include "ui/AboutDlg.h"
#include "ui/MyToviskDlg.h"
#include "user32/Desktop.h"
#include "user32/detail/FrameHints.h"
#include "user32/detail/NativeWindow.h"
#include "user32/testing/FrameworkTesting.h"

namespace ui_test {
namespace {

namespace detail = tovisk::user32::detail;
namespace res = tovisk::res;
namespace seams = tovisk::user32::testing;

class WindowStyles : public UiTest {};

struct StyleRow {
    const char* name;
    detail::FrameHints hints;  // what the window is; the expected looks follow
    Qt::WindowType type;       // Qt's type: Tool is a utility window (_NET_WM_WINDOW_TYPE_UTILITY)
    bool taskbarEntry;         // false: _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER
    bool closeBox;
    bool sizingBorder;  // false: a fixed size
    bool stayOnTop;     // _NET_WM_STATE_ABOVE
};

detail::FrameHints Of(const tovisk::mfc::DialogTemplate& made, bool mainWindow, bool owned) {
    return detail::TopLevelHints(made.style, made.exStyle, mainWindow, owned);
}

TEST_F(WindowStyles, EachTemplateAndBoxAsksForTheLooksOfItsStyles) {
    tovisk::user32::SetNotificationAreaQuery([] { return true; });
    const StyleRow rows[] = {
        {"main window", Of(res::MainDialogTemplate(), true, false), Qt::Tool, false, false, false, false},
        {"traffic window", Of(res::TrafficDialogTemplate(), false, false), Qt::Tool, false, true, true, true},
        {"About", Of(res::AboutDialogTemplate(), false, true), Qt::Dialog, false, true, false, false},
        {"History", Of(res::HistoryDialogTemplate(), false, true), Qt::Dialog, false, true, false, false},
        {"SIM PIN", Of(res::SimPinDialogTemplate(), false, true), Qt::Dialog, false, true, false, false},
        {"box of a window", detail::BoxHints(true, false), Qt::Dialog, false, true, false, false},
        {"box of nobody (dial error)", detail::BoxHints(false, false), Qt::Dialog, true, true, false, false},
        {"Yes/No box", detail::BoxHints(true, true), Qt::Dialog, false, false, false, false},
    };
    for (const StyleRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.hints.type, row.type);
        EXPECT_EQ(row.hints.taskbarEntry, row.taskbarEntry);
        EXPECT_TRUE(row.hints.title);
        EXPECT_EQ(row.hints.closeBox, row.closeBox);
        EXPECT_EQ(row.hints.sizingBorder, row.sizingBorder);
        EXPECT_EQ(row.hints.stayOnTop, row.stayOnTop);
        const Qt::WindowFlags flags = detail::FlagsOf(row.hints);
        EXPECT_EQ(flags & Qt::WindowType_Mask, row.type);
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), row.closeBox);
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(flags.testFlag(Qt::WindowStaysOnTopHint), row.stayOnTop);
    }
    // Without a tray the main window is an ordinary window with a taskbar entry and a close box.
    tovisk::user32::SetNotificationAreaQuery([] { return false; });
    const detail::FrameHints bare = Of(res::MainDialogTemplate(), true, false);
    EXPECT_EQ(bare.type, Qt::Window);
    EXPECT_TRUE(bare.taskbarEntry);
    EXPECT_TRUE(bare.closeBox);
    tovisk::user32::SetNotificationAreaQuery({});
}

QWidget* WidgetOf(const CWnd& window) {
    return detail::NativeOf(window.m_hWnd)->Widget();
}

QPoint Centre(const QRect& rect) {
    return rect.center();
}

TEST_F(WindowStyles, AnOwnedDialogShowsOverItsOwnerOrInTheWorkAreaWhileTheOwnerIsHidden) {
    const seams::ScreenOverride screen({0, 0, 1280, 800}, {0, 0, 1280, 770});
    CWinApp app;
    CMyToviskDlg main;
    app.m_pMainWnd = &main;
    std::vector<QRect> shown;  // the About box's rectangle each time it showed
    QRect mainRect;
    seams::ModalAnswer answer([&](CDialog& open) {
        if (&open == &main) {
            const QWidget* window = WidgetOf(main);
            mainRect = window->frameGeometry();
            main.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX);
            main.ShowWindow(SW_HIDE);
            main.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX);
            main.EndDialog(IDCANCEL);
            return;
        }
        QWidget* about = WidgetOf(open);
        shown.push_back(about->frameGeometry());
        // Transient for the main window, with a size of its own that the user cannot change.
        ASSERT_NE(about->windowHandle(), nullptr);
        EXPECT_EQ(about->windowHandle()->transientParent(), WidgetOf(main)->windowHandle());
        EXPECT_EQ(about->minimumSize(), about->maximumSize());
        EXPECT_EQ(about->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
        open.EndDialog(IDOK);
    });
    main.DoModal();
    app.m_pMainWnd = nullptr;
    ASSERT_EQ(shown.size(), 2U);
    const QPoint overOwner = Centre(mainRect) - Centre(shown[0]);
    EXPECT_LE(std::abs(overOwner.x()), 1);
    EXPECT_LE(std::abs(overOwner.y()), 1);
    const QPoint overScreen = QPoint(640, 385) - Centre(shown[1]);
    EXPECT_LE(std::abs(overScreen.x()), 1);
    EXPECT_LE(std::abs(overScreen.y()), 1);
}

}  // namespace
}  // namespace ui_test
