#include "usage/UsagePlot.h"

#include <algorithm>
#include <string>
#include <utility>

#include "gdi/GdiplusFlat.h"
#include "usage/UsageText.h"

namespace {

using Gdiplus::MakeARGB;

// The traffic graph's colours, so that both plots read as one program's.
constexpr Gdiplus::ARGB kGradientTop = MakeARGB(255, 65, 120, 165);
constexpr Gdiplus::ARGB kGradientBottom = MakeARGB(255, 0, 0, 0);
constexpr Gdiplus::ARGB kBarFill = MakeARGB(150, 65, 95, 120);
constexpr Gdiplus::ARGB kBarOutline = MakeARGB(255, 135, 135, 135);
constexpr Gdiplus::ARGB kTodayFill = MakeARGB(200, 120, 170, 210);
constexpr Gdiplus::ARGB kShare = MakeARGB(150, 255, 255, 255);
constexpr Gdiplus::ARGB kText = MakeARGB(150, 255, 255, 255);
constexpr Gdiplus::REAL kFontPoints = 8;
// Room at the top for the scale's text.
constexpr LONG kTop = 16;
constexpr LONG kGap = 1;

class Painter {
public:
    Painter(HDC dc, const CRect& client) {
        GdipCreateFromHDC(dc, &m_graphics);
        const GpPoint topLeft{client.left, client.top};
        const GpPoint bottomRight{client.right, client.bottom};
        GdipCreateLineBrushI(&topLeft, &bottomRight, kGradientTop, kGradientBottom, Gdiplus::WrapModeTile,
                             &m_background);
        GdipCreateSolidFill(kBarFill, &m_bar);
        GdipCreateSolidFill(kTodayFill, &m_today);
        GdipCreateSolidFill(kText, &m_text);
        GdipCreatePen1(kBarOutline, 1.0F, Gdiplus::UnitWorld, &m_outline);
        GdipCreatePen1(kShare, 1.0F, Gdiplus::UnitWorld, &m_share);
        if (GdipCreateFontFamilyFromName(L"Segoe UI", nullptr, &m_family) != Gdiplus::Ok) {
            GdipGetGenericFontFamilySansSerif(&m_family);
        }
        GdipCreateFont(m_family, kFontPoints, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint, &m_font);
    }
    ~Painter() {
        GdipDeleteFont(m_font);
        GdipDeleteFontFamily(m_family);
        GdipDeletePen(m_share);
        GdipDeletePen(m_outline);
        GdipDeleteBrush(m_text);
        GdipDeleteBrush(m_today);
        GdipDeleteBrush(m_bar);
        GdipDeleteBrush(m_background);
        GdipDeleteGraphics(m_graphics);
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void Background(const CRect& client) const {
        GdipFillRectangleI(m_graphics, m_background, client.left, client.top, client.right, client.bottom);
    }
    void Bar(LONG x, LONG y, LONG width, LONG height, bool today) const {
        GdipFillRectangleI(m_graphics, today ? m_today : m_bar, x, y, width, height);
        GdipDrawRectangleI(m_graphics, m_outline, x, y, width, height);
    }
    void Line(LONG left, LONG right, LONG y) const { GdipDrawLineI(m_graphics, m_share, left, y, right, y); }
    void Text(const std::wstring& text, LONG x, LONG y) const {
        const Gdiplus::RectF at{static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y), 0, 0};
        GdipDrawString(m_graphics, text.c_str(), -1, m_font, &at, nullptr, m_text);
    }

private:
    GpGraphics* m_graphics = nullptr;
    GpLineGradient* m_background = nullptr;
    GpSolidFill* m_bar = nullptr;
    GpSolidFill* m_today = nullptr;
    GpSolidFill* m_text = nullptr;
    GpPen* m_outline = nullptr;
    GpPen* m_share = nullptr;
    GpFontFamily* m_family = nullptr;
    GpFont* m_font = nullptr;
};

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
        const LONG right = client.left + (day + 1) * width / days - kGap;
        const LONG bar =
            HeightOf(std::max<long long>(0, m_totals[static_cast<std::size_t>(day)]), largest, height);
        if (bar > 0) {
            painter.Bar(left, client.bottom - bar, std::max<LONG>(1, right - left), bar, day == m_today);
        }
    }
    if (m_dailyShare > 0) {
        painter.Line(client.left, client.right, client.bottom - HeightOf(m_dailyShare, largest, height));
    }
}
