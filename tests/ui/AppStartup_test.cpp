// The application object: a failed sockets start shows string 103 and no window; otherwise the main
// window runs modally; both ways InitInstance says FALSE and ExitInstance shuts GDI+ down.
#include <gtest/gtest.h>

#include "app/MyToviskApp.h"
#include "gdi/Gdiplus.h"
#include "mfc/WinSock.h"
#include "support/UiTestSupport.h"
#include "ui/MyToviskDlg.h"
#include "user32/testing/FrameworkTesting.h"
#include "win32/MessageBoxRecorder.h"

namespace ui_test {
namespace {

class AppStartup : public UiTest {
protected:
    void TearDown() override {
        tovisk::mfc::SetSocketStartupError(0);
        UiTest::TearDown();
    }
};

TEST_F(AppStartup, FailedSocketsStartShowsTheMessageAndNoWindow) {
    tovisk::win32::MessageBoxRecorder boxes(IDOK);
    tovisk::user32::testing::ModalAnswer windows([](CDialog& dialog) { dialog.EndDialog(IDCANCEL); });
    tovisk::mfc::SetSocketStartupError(WSAVERNOTSUPPORTED);
    const int gdiplusBefore = tovisk::gdi::GdiplusStartupCount();
    CMyToviskApp app;

    EXPECT_EQ(app.InitInstance(), FALSE);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, L"Windows sockets initialization failed.");
    EXPECT_EQ(boxes.boxes()[0].type & 0xF, static_cast<UINT>(MB_OK));
    EXPECT_EQ(windows.Count(), 0);

    EXPECT_EQ(tovisk::gdi::GdiplusStartupCount(), gdiplusBefore + 1);
    app.ExitInstance();
    EXPECT_EQ(tovisk::gdi::GdiplusStartupCount(), gdiplusBefore);
}

TEST_F(AppStartup, RunsTheMainWindowModallyAsItsMainWindow) {
    tovisk::win32::MessageBoxRecorder boxes(IDOK);
    CMyToviskApp app;
    bool sawMainWindow = false;
    tovisk::user32::testing::ModalAnswer windows([&](CDialog& dialog) {
        sawMainWindow = dynamic_cast<CMyToviskDlg*>(&dialog) != nullptr && app.m_pMainWnd == &dialog;
        EXPECT_EQ(tovisk::mfc::SocketStartupCount(), 1);
        dialog.EndDialog(IDCANCEL);
    });

    EXPECT_EQ(app.InitInstance(), FALSE);
    EXPECT_TRUE(sawMainWindow);
    // The window's own start-up found no modem; the application showed nothing.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, L"No Modem Found!!");
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    app.ExitInstance();
    EXPECT_EQ(tovisk::mfc::SocketStartupCount(), 0);
}

}  // namespace
}  // namespace ui_test
