// The traffic window: its template and looks, the title and samples of each rate report, its
// translucency with the pointer, the close box that only hides it, and where it goes beside the main
// window.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "support/UiTestSupport.h"
#include "ui/TrafficDlg.h"
#include "ui/TrafficPlacement.h"
#include "user32/testing/FrameworkTesting.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

class TrafficWindow : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(m_window.Create(IDD_TRAFFIC, CWnd::GetDesktopWindow()));
    }
    void TearDown() override {
        m_window.DestroyWindow();
        UiTest::TearDown();
    }

    std::wstring Title() const {
        std::wstring title;
        m_window.GetWindowText(title);
        return title;
    }

    CTrafficDlg m_window;
};

TEST_F(TrafficWindow, IsAHiddenTranslucentToolWindowOnTopWithACloseBox) {
    EXPECT_FALSE(m_window.IsWindowVisible());
    EXPECT_EQ(Title(), L"Traffic");
    EXPECT_TRUE(seams::IsToolWindow(m_window.m_hWnd));
    EXPECT_TRUE(seams::StaysOnTop(m_window.m_hWnd));
    EXPECT_TRUE(seams::HasCloseBox(m_window.m_hWnd));
    EXPECT_NEAR(seams::OpacityOf(m_window.m_hWnd), 100 / 255.0, 1e-3);
    EXPECT_FALSE(m_window.m_bMouseTracking);
    // The graph covers the whole client area: 143 x 60 dialog units.
    CRect client;
    m_window.GetClientRect(&client);
    CRect graph;
    m_window.m_traffic.GetClientRect(&graph);
    EXPECT_EQ(graph.Width(), 215);
    EXPECT_EQ(graph.Height(), 98);
    EXPECT_EQ(client.Width(), graph.Width());
    EXPECT_EQ(client.Height(), graph.Height());
}

TEST_F(TrafficWindow, ARateReportSetsTheTitleTheSampleAndTheGraphsText) {
    m_window.SetDownloadRate(12.75F);
    EXPECT_EQ(Title(), L"DL : 12.75 kb/s   UL : 0.00 kb/s");
    EXPECT_EQ(m_window.m_traffic.m_downloadSamples, std::vector<LONG>{12});
    EXPECT_TRUE(m_window.m_traffic.m_uploadSamples.empty());
    EXPECT_FLOAT_EQ(m_window.m_traffic.m_downloadRate, 12.75F);

    m_window.SetUploadRate(1.5F);
    EXPECT_EQ(Title(), L"DL : 12.75 kb/s   UL : 1.50 kb/s");
    EXPECT_EQ(m_window.m_traffic.m_uploadSamples, std::vector<LONG>{1});
    EXPECT_FLOAT_EQ(m_window.m_traffic.m_uploadRate, 1.5F);

    // A negative rate reaches the graph as it is, truncated toward zero.
    m_window.SetDownloadRate(-1.0F);
    m_window.SetDownloadRate(-0.5F);
    EXPECT_EQ(m_window.m_traffic.m_downloadSamples, (std::vector<LONG>{12, -1, 0}));
    EXPECT_EQ(Title(), L"DL : -0.50 kb/s   UL : 1.50 kb/s");
}

TEST_F(TrafficWindow, OpaqueWhileThePointerIsOverIt) {
    m_window.ShowWindow(SW_SHOW);
    seams::MoveMouse(m_window.m_hWnd, {10, 10});
    EXPECT_TRUE(m_window.m_bMouseTracking);
    EXPECT_DOUBLE_EQ(seams::OpacityOf(m_window.m_hWnd), 1.0);
    seams::MoveMouse(m_window.m_hWnd, {20, 30});
    EXPECT_DOUBLE_EQ(seams::OpacityOf(m_window.m_hWnd), 1.0);
    seams::LeaveWindow(m_window.m_hWnd);
    EXPECT_FALSE(m_window.m_bMouseTracking);
    EXPECT_NEAR(seams::OpacityOf(m_window.m_hWnd), 100 / 255.0, 1e-3);
    // Tracking is asked for again on the next visit.
    seams::MoveMouse(m_window.m_hWnd, {10, 10});
    EXPECT_DOUBLE_EQ(seams::OpacityOf(m_window.m_hWnd), 1.0);
}

TEST_F(TrafficWindow, TheCloseBoxOnlyHidesItAndShowingBringsItBackIntact) {
    m_window.ShowWindow(SW_SHOW);
    m_window.SetDownloadRate(3.0F);
    m_window.SendMessage(WM_CLOSE);
    ASSERT_TRUE(seams::RunUntil([&] { return m_window.IsWindowVisible() == FALSE; }));
    EXPECT_NE(m_window.m_hWnd, nullptr);
    m_window.ShowWindow(SW_SHOW);
    EXPECT_TRUE(m_window.IsWindowVisible());
    EXPECT_EQ(Title(), L"DL : 3.00 kb/s   UL : 0.00 kb/s");
    EXPECT_EQ(m_window.m_traffic.m_downloadSamples, std::vector<LONG>{3});
}

// The main window sits 5 pixels in from the right and above the taskbar; the traffic window keeps
// clear of it, on screens of every size.
TEST(TrafficPlacement, BesideTheMainWindowElseAboveItElseInTheCorner) {
    struct Row {
        const char* screen;
        CRect main;
        int screenWidth;
        int bottom;
        CPoint origin;
    };
    const CSize traffic(224, 120);
    const Row rows[] = {
        // Left of the main window, 5 pixels clear of it, directly above the taskbar.
        {"1280x800, 40-pixel taskbar", CRect(940, 280, 1275, 755), 1280, 760, CPoint(711, 640)},
        {"exactly room beside", CRect(229, 280, 564, 755), 569, 760, CPoint(0, 640)},
        // Too narrow: above the main window, flush with the right edge.
        {"500x800", CRect(160, 280, 495, 755), 500, 760, CPoint(276, 155)},
        {"exactly room above", CRect(160, 125, 495, 600), 500, 605, CPoint(276, 0)},
        // Neither fits: the corner, as before.
        {"480x500", CRect(140, 0, 475, 475), 480, 480, CPoint(256, 360)},
    };
    for (const Row& row : rows) {
        const CPoint origin = TrafficWindowOrigin(traffic, row.main, row.screenWidth, row.bottom);
        EXPECT_EQ(origin.x, row.origin.x) << row.screen;
        EXPECT_EQ(origin.y, row.origin.y) << row.screen;
    }
}

}  // namespace
}  // namespace ui_test
