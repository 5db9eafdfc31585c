/*
 * Carries one paint through the flat GDI+ calls: the constructor opens a graphics on the device
 * context, and each call that makes a drawing object adds its release to a shared list. The
 * destructor empties that list before it deletes the graphics. The pointers handed out are good
 * only until then, and callers must not delete them. Deleting the graphics restores the painter's
 * saved state, so the surface must end before the painter does.
 */
#include "gdi/PaintSurface.h"

namespace tovisk::gdi {

PaintSurface::PaintSurface(HDC dc) {
    GdipCreateFromHDC(dc, &m_graphics);
}

PaintSurface::~PaintSurface() {
    while (!m_releases.empty()) {
        m_releases.back()();
        m_releases.pop_back();
    }
    GdipDeleteGraphics(m_graphics);
}

GpLineGradient* PaintSurface::Gradient(const RECT& area, Gdiplus::ARGB from, Gdiplus::ARGB to) {
    const GpPoint topLeft{area.left, area.top};
    const GpPoint bottomRight{area.right, area.bottom};
    GpLineGradient* brush = nullptr;
    // An `area` with no width and no height gives two equal points: the call is refused, `brush`
    // stays null, and its release does nothing.
    GdipCreateLineBrushI(&topLeft, &bottomRight, from, to, Gdiplus::WrapModeTile, &brush);
    m_releases.emplace_back([brush] { GdipDeleteBrush(brush); });
    return brush;
}

GpSolidFill* PaintSurface::Fill(Gdiplus::ARGB color) {
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(color, &brush);
    m_releases.emplace_back([brush] { GdipDeleteBrush(brush); });
    return brush;
}

GpPen* PaintSurface::Pen(Gdiplus::ARGB color) {
    GpPen* pen = nullptr;
    GdipCreatePen1(color, 1.0F, Gdiplus::UnitWorld, &pen);
    m_releases.emplace_back([pen] { GdipDeletePen(pen); });
    return pen;
}

GpFont* PaintSurface::Font(LPCWSTR face, Gdiplus::REAL points) {
    GpFontFamily* family = nullptr;
    if (GdipCreateFontFamilyFromName(face, nullptr, &family) != Gdiplus::Ok) {
        GdipGetGenericFontFamilySansSerif(&family);
    }
    GpFont* font = nullptr;
    GdipCreateFont(family, points, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint, &font);
    m_releases.emplace_back([family, font] {
        GdipDeleteFont(font);
        GdipDeleteFontFamily(family);
    });
    return font;
}

void PaintSurface::DrawTextAt(LPCWSTR text, const GpFont* font, const GpBrush* brush, LONG x, LONG y) const {
    // The zero width and height make GdipDrawString place the text without a box.
    const Gdiplus::RectF at{static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y), 0, 0};
    GdipDrawString(m_graphics, text, -1, font, &at, nullptr, brush);
}

}  // namespace tovisk::gdi
