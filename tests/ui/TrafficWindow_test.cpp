// The traffic window: its template and looks, the title and samples of each rate report, its
// translucency with the pointer, and the close box that only hides it.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "support/UiTestSupport.h"
#include "ui/TrafficDlg.h"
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

}  // namespace
}  // namespace ui_test
