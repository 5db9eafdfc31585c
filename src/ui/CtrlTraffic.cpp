// The traffic graph: its samples and its paint.
#include "ui/CtrlTraffic.h"

#include <algorithm>
#include <cwchar>

#include "gdi/PaintSurface.h"

namespace {

using Gdiplus::MakeARGB;

constexpr Gdiplus::ARGB kGradientTop = MakeARGB(255, 65, 120, 165);
constexpr Gdiplus::ARGB kGradientBottom = MakeARGB(255, 0, 0, 0);
constexpr Gdiplus::ARGB kBand = MakeARGB(150, 255, 255, 255);
constexpr Gdiplus::ARGB kDownloadOutline = MakeARGB(150, 65, 95, 120);
constexpr Gdiplus::ARGB kUploadOutline = MakeARGB(255, 135, 135, 135);
constexpr Gdiplus::ARGB kDownloadFill = MakeARGB(150, 65, 95, 120);
constexpr Gdiplus::ARGB kUploadFill = MakeARGB(150, 135, 135, 135);
constexpr Gdiplus::ARGB kText = MakeARGB(150, 255, 255, 255);
constexpr Gdiplus::REAL kFontPoints = 10;
// Half the band's height: the band runs from mid - 10 to mid + 10, the columns start beside it.
constexpr LONG kHalfBand = 10;

LONG Scale(const std::vector<LONG>& download, const std::vector<LONG>& upload) {
    LONG largest = 0;
    for (const auto* samples : {&download, &upload}) {
        for (LONG sample : *samples) {
            largest = std::max(largest, sample);
        }
    }
    return largest == 0 ? 1 : largest;
}

// A sample's column height, negative for no column. In 64 bits, so a large sample cannot wrap: the
// largest is exactly `height` pixels. A negative sample (a rate that went backwards) draws no
// column, even where its scaled height would round to 0.
LONG ColumnHeight(LONG sample, LONG height, LONG scale) {
    if (sample < 0) {
        return -1;
    }
    return static_cast<LONG>(static_cast<LONGLONG>(sample) * height / scale);
}

void DrawRate(const tovisk::gdi::PaintSurface& surface, const GpFont* font, const GpBrush* brush,
              const wchar_t* format, float rate, LONG x, LONG y) {
    wchar_t text[64];
    std::swprintf(text, std::size(text), format, static_cast<double>(rate));
    surface.DrawTextAt(text, font, brush, x, y);
}

// Columns are placed from the download count, so the newest download sample lands in the rightmost
// column once its upload partner has arrived.
void DrawColumns(tovisk::gdi::PaintSurface& surface, const std::vector<LONG>& download,
                 const std::vector<LONG>& upload, LONG right, LONG mid, LONG scale) {
    GpGraphics* const graphics = surface.Graphics();
    GpPen* const downloadOutline = surface.Pen(kDownloadOutline);
    GpPen* const uploadOutline = surface.Pen(kUploadOutline);
    GpSolidFill* const downloadFill = surface.Fill(kDownloadFill);
    GpSolidFill* const uploadFill = surface.Fill(kUploadFill);
    const LONG count = static_cast<LONG>(download.size());
    const std::size_t pairs = std::min(download.size(), upload.size());
    const LONG height = mid - kHalfBand;
    for (std::size_t i = 0; i < pairs; ++i) {
        const LONG x = right - (count - static_cast<LONG>(i));
        const LONG down = ColumnHeight(download[i], height, scale);
        const LONG up = ColumnHeight(upload[i], height, scale);
        if (down >= 0) {
            const LONG top = mid - down - (kHalfBand + 1);
            GdipFillRectangleI(graphics, downloadFill, x, top, 1, down);
            GdipDrawRectangleI(graphics, downloadOutline, x, top, 1, down);
        }
        if (up >= 0) {
            const LONG top = mid + kHalfBand + 1;
            GdipFillRectangleI(graphics, uploadFill, x, top, 1, up);
            GdipDrawRectangleI(graphics, uploadOutline, x, top, 1, up);
        }
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CCtrlTraffic, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

CCtrlTraffic::CCtrlTraffic() : m_downloadRate(0), m_uploadRate(0) {}

// A screen reader reads the graph by the texts it paints.
void CCtrlTraffic::NameAfterRates() {
    wchar_t name[96];
    std::swprintf(name, std::size(name), L"Down: %.2f kb/s, Up: %.2f kb/s",
                  static_cast<double>(m_downloadRate), static_cast<double>(m_uploadRate));
    if (m_accessibleName != name) {
        m_accessibleName = name;
        SetAccessibleName(name);
    }
}

CCtrlTraffic::~CCtrlTraffic() = default;

void CCtrlTraffic::AddDownloadSample(LONG value) {
    AddSample(m_downloadSamples, value);
}

void CCtrlTraffic::AddUploadSample(LONG value) {
    AddSample(m_uploadSamples, value);
}

void CCtrlTraffic::AddSample(std::vector<LONG>& samples, LONG value) {
    CRect client;
    GetClientRect(&client);
    samples.push_back(value);
    // One sample per pixel column. Only one goes per add, so after the control narrows the array
    // shrinks by one per sample until it fits.
    if (static_cast<LONG>(samples.size()) > client.Width()) {
        samples.erase(samples.begin());
    }
    InvalidateRect(nullptr, TRUE);
}

void CCtrlTraffic::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const LONG scale = Scale(m_downloadSamples, m_uploadSamples);
    tovisk::gdi::PaintSurface surface(dc.GetSafeHdc());
    GpGraphics* const graphics = surface.Graphics();
    GpPen* const band = surface.Pen(kBand);
    GpSolidFill* const text = surface.Fill(kText);
    GpFont* const font = surface.Font(L"Segoe UI", kFontPoints);

    GdipFillRectangleI(graphics, surface.Gradient(client, kGradientTop, kGradientBottom), client.left,
                       client.top, client.right, client.bottom);

    const LONG mid = (client.bottom - client.top) / 2;
    const LONG center = (client.right - client.left) / 2;
    GdipDrawLineI(graphics, band, client.left, mid - kHalfBand, client.right, mid - kHalfBand);
    GdipDrawLineI(graphics, band, client.left, mid + kHalfBand, client.right, mid + kHalfBand);
    GdipDrawLineI(graphics, band, center, mid - kHalfBand, center, mid + kHalfBand);

    DrawRate(surface, font, text, L"Down: %.2f kb/s", m_downloadRate, 0, mid - kHalfBand);
    DrawRate(surface, font, text, L"Up: %.2f kb/s", m_uploadRate, center, mid - kHalfBand);
    NameAfterRates();

    DrawColumns(surface, m_downloadSamples, m_uploadSamples, client.right, mid, scale);
}
