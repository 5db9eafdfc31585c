// The traffic graph by its pixels, painted offscreen on the traffic window's real template (215 by
// 98 pixels: the band's middle at row 49, columns up to H = 39 pixels high).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "res/resource.h"
#include "support/UiTestSupport.h"
#include "ui/TrafficDlg.h"
#include "user32/testing/FrameworkTesting.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

constexpr int kWidth = 215;
constexpr int kHeight = 98;
constexpr int kMid = 49;
constexpr int kBaseline = kMid - 11;   // where a download column stands: its outline's bottom row
constexpr int kUploadTop = kMid + 11;  // where an upload column hangs from
constexpr int kBandTop = kMid - 10;
constexpr int kBandBottom = kMid + 10;

bool Changed(const QImage& now, const QImage& before, int x, int y) {
    return now.pixel(x, y) != before.pixel(x, y);
}

// The first row from `from` to `to` whose pixel in column x differs, or -1.
int FirstChangedRow(const QImage& now, const QImage& before, int x, int from, int to) {
    for (int y = from; y <= to; ++y) {
        if (Changed(now, before, x, y)) {
            return y;
        }
    }
    return -1;
}

// The highest row a download column reaches in column x; kBaseline when only the column's base
// line is drawn (a column of height 0), -1 when nothing is.
int DownloadTop(const QImage& now, const QImage& before, int x) {
    return FirstChangedRow(now, before, x, 0, kBaseline);
}

// The lowest row an upload column reaches in column x, or -1.
int UploadBottom(const QImage& now, const QImage& before, int x) {
    for (int y = now.height() - 1; y >= kUploadTop; --y) {
        if (Changed(now, before, x, y)) {
            return y;
        }
    }
    return -1;
}

// The background's colour: a gradient from (65, 120, 165) at the top-left corner to black at the
// bottom-right one.
QColor Gradient(int x, int y) {
    const double t = ((x + 0.5) * kWidth + (y + 0.5) * kHeight) / (kWidth * kWidth + kHeight * kHeight);
    return QColor::fromRgbF(static_cast<float>(65 / 255.0 * (1 - t)),
                            static_cast<float>(120 / 255.0 * (1 - t)),
                            static_cast<float>(165 / 255.0 * (1 - t)));
}

// `color` at `alpha` laid over `under`.
QColor Over(QColor under, QColor color, int alpha) {
    const auto mix = [alpha](int below, int above) { return (above * alpha + below * (255 - alpha)) / 255; };
    return QColor(mix(under.red(), color.red()), mix(under.green(), color.green()),
                  mix(under.blue(), color.blue()));
}

bool Near(QColor a, QColor b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

class TrafficGraph : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(m_window.Create(IDD_TRAFFIC, CWnd::GetDesktopWindow()));
        m_window.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        m_window.DestroyWindow();
        UiTest::TearDown();
    }

    CCtrlTraffic& Graph() { return m_window.m_traffic; }
    QImage Picture() { return seams::GrabWindow(Graph().m_hWnd); }
    void Add(const std::vector<LONG>& download, const std::vector<LONG>& upload) {
        for (LONG sample : download) {
            Graph().AddDownloadSample(sample);
        }
        for (LONG sample : upload) {
            Graph().AddUploadSample(sample);
        }
    }

    CTrafficDlg m_window;
};

TEST_F(TrafficGraph, WithoutSamplesTheGradientTheBandAndBothTextsAreDrawn) {
    const QImage picture = Picture();
    ASSERT_EQ(picture.size(), QSize(kWidth, kHeight));
    // Away from the band the whole picture is the gradient: no columns.
    int offGradient = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if ((y < kBandTop || y > kBandBottom) && !Near(picture.pixelColor(x, y), Gradient(x, y))) {
                ++offGradient;
            }
        }
    }
    EXPECT_EQ(offGradient, 0);
    // The band's lines and its divider: translucent white (alpha 150) over the gradient.
    const QColor white(255, 255, 255);
    for (const QPoint at : {QPoint(5, kBandTop), QPoint(200, kBandTop), QPoint(200, kBandBottom),
                            QPoint(kWidth / 2, kMid), QPoint(kWidth - 1, kBandBottom)}) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        EXPECT_TRUE(Near(picture.pixelColor(at), Over(Gradient(at.x(), at.y()), white, 150)));
    }
    EXPECT_TRUE(Near(picture.pixelColor(kWidth / 2 + 1, kMid), Gradient(kWidth / 2 + 1, kMid)));
    // A text in each half of the band, starting just right of its left edge.
    const auto textColumns = [&](int from, int to) {
        int first = -1;
        int last = -1;
        for (int x = from; x < to; ++x) {
            for (int y = kBandTop + 1; y < kBandBottom; ++y) {
                if (!Near(picture.pixelColor(x, y), Gradient(x, y), 20)) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
        }
        return std::pair{first, last};
    };
    const auto [downFirst, downLast] = textColumns(0, kWidth / 2);
    const auto [upFirst, upLast] = textColumns(kWidth / 2 + 1, kWidth);
    EXPECT_GE(downFirst, 1);
    EXPECT_LE(downFirst, 4);
    EXPECT_GT(downLast - downFirst, 60);
    EXPECT_GE(upFirst, kWidth / 2 + 2);
    EXPECT_GT(upLast - upFirst, 50);
}

TEST_F(TrafficGraph, AllZeroSamplesDrawColumnsOfNoHeight) {
    const QImage before = Picture();
    Add(std::vector<LONG>(kWidth, 0), std::vector<LONG>(kWidth, 0));
    const QImage after = Picture();
    for (int x = 0; x < kWidth; ++x) {
        SCOPED_TRACE(x);
        // Only each column's base line shows, beside the band.
        EXPECT_EQ(DownloadTop(after, before, x), kBaseline);
        EXPECT_EQ(UploadBottom(after, before, x), kUploadTop);
    }
}

TEST_F(TrafficGraph, TheLargestSampleIsExactlyHPixelsHighAndTheOthersInProportion) {
    std::vector<LONG> download(kWidth, 0);
    std::vector<LONG> upload(kWidth, 0);
    download[100] = 50;
    download[40] = 25;
    upload[150] = 50;
    const QImage before = Picture();
    Add(download, upload);
    const QImage after = Picture();
    // H = 39: the column starts one row above the picture and reaches its top edge.
    EXPECT_EQ(DownloadTop(after, before, 100), 0);
    EXPECT_EQ(UploadBottom(after, before, 150), kHeight - 1);
    // 25 * 39 / 50 = 19 pixels above the base line.
    EXPECT_EQ(DownloadTop(after, before, 40), kBaseline - 19);
    // A column's outline takes in the pixel column on its right as well; every other column stays
    // at height 0.
    EXPECT_EQ(DownloadTop(after, before, 101), 0);
    EXPECT_EQ(UploadBottom(after, before, 151), kHeight - 1);
    for (int x = 0; x < kWidth; ++x) {
        if (x != 40 && x != 41 && x != 100 && x != 101) {
            EXPECT_EQ(DownloadTop(after, before, x), kBaseline) << x;
        }
        if (x != 150 && x != 151) {
            EXPECT_EQ(UploadBottom(after, before, x), kUploadTop) << x;
        }
    }
    // The colours: the download fill and outline at alpha 150, the opaque grey upload outline.
    const QColor download150(65, 95, 120);
    EXPECT_TRUE(Near(after.pixelColor(101, 20), Over(Gradient(101, 20), download150, 150)));
    EXPECT_TRUE(
        Near(after.pixelColor(100, 20), Over(Over(Gradient(100, 20), download150, 150), download150, 150)));
    EXPECT_EQ(after.pixelColor(150, 80), QColor(135, 135, 135));
}

TEST_F(TrafficGraph, ThePictureKeepsOneSamplePerColumnAndTheNewestIsRightmost) {
    Graph().SetWindowPos(nullptr, 0, 0, 200, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    const QImage before = Picture();
    ASSERT_EQ(before.width(), 200);
    std::vector<LONG> download(201, 1);
    download.front() = 7;
    download.back() = 100;
    Add(download, std::vector<LONG>(200, 1));
    ASSERT_EQ(Graph().m_downloadSamples.size(), 200U);
    EXPECT_EQ(Graph().m_downloadSamples.front(), 1);
    EXPECT_EQ(Graph().m_downloadSamples.back(), 100);
    EXPECT_EQ(Graph().m_uploadSamples.size(), 200U);
    const QImage after = Picture();
    EXPECT_EQ(DownloadTop(after, before, 199), 0);
    EXPECT_EQ(DownloadTop(after, before, 0), kBaseline);
}

TEST_F(TrafficGraph, PairsAreDrawnUpToTheShorterArrayPlacedFromTheDownloadCount) {
    const QImage before = Picture();
    Add({10, 20, 30}, {10, 20});
    QImage after = Picture();
    // Scale 30: 13 and 26 pixels, in the columns left of the newest download sample.
    EXPECT_EQ(DownloadTop(after, before, kWidth - 3), kBaseline - 13);
    EXPECT_EQ(DownloadTop(after, before, kWidth - 2), kBaseline - 26);
    // The newest download sample has no column yet; only its neighbour's outline shows there.
    EXPECT_EQ(DownloadTop(after, before, kWidth - 1), kBaseline - 26);
    EXPECT_EQ(DownloadTop(after, before, kWidth - 4), -1);
    Graph().AddUploadSample(0);
    after = Picture();
    EXPECT_EQ(DownloadTop(after, before, kWidth - 1), 0);
}

TEST_F(TrafficGraph, ASubKilobyteRateIsAZeroColumnWhileItsTextShowsTheRate) {
    const QImage before = Picture();
    m_window.SetDownloadRate(0.9F);
    m_window.SetUploadRate(0.9F);
    EXPECT_EQ(Graph().m_downloadSamples, std::vector<LONG>{0});
    EXPECT_FLOAT_EQ(Graph().m_downloadRate, 0.9F);
    const QImage after = Picture();
    EXPECT_EQ(DownloadTop(after, before, kWidth - 1), kBaseline);
    EXPECT_EQ(UploadBottom(after, before, kWidth - 1), kUploadTop);
    // "Down: 0.90 kb/s" is drawn where "Down: 0.00 kb/s" was.
    int textChanges = 0;
    for (int x = 0; x < kWidth / 2; ++x) {
        for (int y = kBandTop + 1; y < kBandBottom; ++y) {
            textChanges += Changed(after, before, x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(textChanges, 10);
}

TEST_F(TrafficGraph, NegativeSamplesDrawNoColumnAndHugeOnesStayInsideTheControl) {
    const QImage before = Picture();
    Add({-50, INT_MAX / 2, INT_MAX}, {-50, 0, INT_MAX});
    const QImage after = Picture();
    const int negative = kWidth - 3;
    for (int y = 0; y < kHeight; ++y) {
        if (y < kBandTop || y > kBandBottom) {
            EXPECT_FALSE(Changed(after, before, negative, y)) << y;
        }
    }
    // In 32 bits INT_MAX * 39 would wrap; the product is taken in 64 bits.
    EXPECT_EQ(DownloadTop(after, before, kWidth - 2), kBaseline - 19);
    EXPECT_EQ(DownloadTop(after, before, kWidth - 1), 0);
    EXPECT_EQ(UploadBottom(after, before, kWidth - 1), kHeight - 1);
}

TEST_F(TrafficGraph, ScreenshotWithVariedSamples) {
    for (int i = 0; i < 260; ++i) {
        const double wave = 40 + 35 * std::sin(i / 9.0) + (i % 7) * 3;
        m_window.SetDownloadRate(static_cast<float>(wave * 1.37));
        m_window.SetUploadRate(static_cast<float>(8 + 6 * std::cos(i / 5.0)));
    }
    const std::string path = std::string(TOVISK_BUILD_DIR) + "/traffic-window.png";
    EXPECT_TRUE(seams::SaveWindowImage(m_window.m_hWnd, path));
    EXPECT_TRUE(Picture().save(QString::fromStdString(std::string(TOVISK_BUILD_DIR) + "/traffic-graph.png")));
}

}  // namespace
}  // namespace ui_test
