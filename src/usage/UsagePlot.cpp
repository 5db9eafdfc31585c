/*
 * Paints the day bars from the figures that SetDays stored. SetDays only keeps them and
 * invalidates the control; the drawing waits for OnPaint, which builds a Painter for that one
 * paint. Background, scale text, bars and share line are drawn in that order, so the line stays
 * visible across the bars. Bars and line use the same scale and can be compared by height.
 */
#include "usage/UsagePlot.h"

#include <algorithm>
#include <string>
#include <utility>

#include "gdi/PaintSurface.h"
#include "usage/UsageText.h"

namespace {

using Gdiplus::MakeARGB;

// The traffic graph's colours, so that both plots read as one program's.
constexpr Gdiplus::ARGB kGradientTop = MakeARGB(255, 65, 120, 165);
constexpr Gdiplus::ARGB kGradientBottom = MakeARGB(255, 0, 0, 0);
// The bars are solid, so each day reads as a filled column against the background at a glance;
// today's stands out in the lighter blue.
constexpr Gdiplus::ARGB kBarFill = MakeARGB(255, 150, 160, 170);
constexpr Gdiplus::ARGB kBarOutline = MakeARGB(255, 95, 105, 115);
constexpr Gdiplus::ARGB kTodayFill = MakeARGB(255, 120, 190, 240);
constexpr Gdiplus::ARGB kShare = MakeARGB(150, 255, 255, 255);
constexpr Gdiplus::ARGB kText = MakeARGB(150, 255, 255, 255);
constexpr Gdiplus::REAL kFontPoints = 8;
// Room at the top for the scale's text.
constexpr LONG kTop = 16;
constexpr LONG kGap = 1;

// The raw pointers are all obtained from m_surface, and Painter releases none of them itself.
// Members are initialised in the order of their declaration, so m_surface has to stay the first
// one, with m_graphics and the rest after it.
class Painter {
public:
    Painter(HDC dc, const CRect& client)
        : m_surface(dc),
          m_graphics(m_surface.Graphics()),
          m_background(m_surface.Gradient(client, kGradientTop, kGradientBottom)),
          m_bar(m_surface.Fill(kBarFill)),
          m_today(m_surface.Fill(kTodayFill)),
          m_text(m_surface.Fill(kText)),
          m_outline(m_surface.Pen(kBarOutline)),
          m_share(m_surface.Pen(kShare)),
          m_font(m_surface.Font(L"Segoe UI", kFontPoints)) {}

    void Background(const CRect& client) const {
        // The call takes a width and a height; right and bottom serve as these because a client
        // rectangle starts at 0, 0.
        GdipFillRectangleI(m_graphics, m_background, client.left, client.top, client.right, client.bottom);
    }
    void Bar(LONG x, LONG y, LONG width, LONG height, bool today) const {
        GdipFillRectangleI(m_graphics, today ? m_today : m_bar, x, y, width, height);
        GdipDrawRectangleI(m_graphics, m_outline, x, y, width, height);
    }
    void Line(LONG left, LONG right, LONG y) const { GdipDrawLineI(m_graphics, m_share, left, y, right, y); }
    void Text(const std::wstring& text, LONG x, LONG y) const {
        m_surface.DrawTextAt(text.c_str(), m_font, m_text, x, y);
    }

private:
    tovisk::gdi::PaintSurface m_surface;
    GpGraphics* m_graphics;
    GpLineGradient* m_background;
    GpSolidFill* m_bar;
    GpSolidFill* m_today;
    GpSolidFill* m_text;
    GpPen* m_outline;
    GpPen* m_share;
    GpFont* m_font;
};

// Scales in double, so bytes times pixels cannot overflow an integer, and cuts off the fraction:
// 50 MB on a scale of 200 MB and 100 pixels is 25. The scale must not be 0; OnPaint passes at
// least 1.
LONG HeightOf(long long value, long long scale, LONG height) {
    return static_cast<LONG>(static_cast<double>(value) * height / static_cast<double>(scale));
}

}  // namespace

BEGIN_MESSAGE_MAP(CUsagePlot, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

CUsagePlot::CUsagePlot() = default;

CUsagePlot::~CUsagePlot() = default;

void CUsagePlot::SetDays(std::vector<long long> totals, int today, long long dailyShare) {
    m_totals = std::move(totals);
    m_today = today;
    m_dailyShare = dailyShare;
    InvalidateRect(nullptr, TRUE);
}

void CUsagePlot::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const Painter painter(dc.GetSafeHdc(), client);
    painter.Background(client);
    // The 1 keeps the scale above zero when no day has traffic, and counting the daily share in
    // keeps its line inside the plot even when every day stays below it. An empty list has no
    // largest element to read, hence the test.
    const long long largest = std::max<long long>(
        {1, m_dailyShare, m_totals.empty() ? 0 : *std::max_element(m_totals.begin(), m_totals.end())});
    painter.Text(L"Largest day " + FormatBytes(largest), client.left + 2, client.top + 1);
    if (m_totals.empty()) {
        return;
    }
    const LONG height = client.Height() - kTop;
    const auto days = static_cast<LONG>(m_totals.size());
    const LONG width = client.Width();
    for (LONG day = 0; day < days; ++day) {
        // Bars share the width evenly; the gap keeps neighbours apart.
        const LONG left = client.left + day * width / days;
        // Multiplying before dividing spreads the rounding over the bars, leaving no strip at the
        // right. For 3 days on 100 pixels the bars start at 0, 33 and 66 and end at 32, 65 and 99.
        const LONG right = client.left + (day + 1) * width / days - kGap;
        const LONG bar =
            HeightOf(std::max<long long>(0, m_totals[static_cast<std::size_t>(day)]), largest, height);
        // A day too small for one pixel of height gets no bar, not even an outline.
        if (bar > 0) {
            // With more days than the width has room for, right - left can fall to 0 or below; one
            // pixel is the least that is drawn.
            painter.Bar(left, client.bottom - bar, std::max<LONG>(1, right - left), bar, day == m_today);
        }
    }
    if (m_dailyShare > 0) {
        painter.Line(client.left, client.right, client.bottom - HeightOf(m_dailyShare, largest, height));
    }
}
