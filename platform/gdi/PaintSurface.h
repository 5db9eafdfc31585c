// A GDI+ drawing surface on a paint context and what one paint draws with. Every brush, pen and
// font made through it is released with it, the last made first, so no paint can leak one.
#pragma once

#include <functional>
#include <vector>

#include "gdi/GdiplusFlat.h"

namespace tovisk::gdi {

class PaintSurface {
public:
    explicit PaintSurface(HDC dc);
    ~PaintSurface();
    PaintSurface(const PaintSurface&) = delete;
    PaintSurface& operator=(const PaintSurface&) = delete;

    GpGraphics* Graphics() const { return m_graphics; }

    // From `from` at the top left corner of `area` to `to` at its bottom right, tiled.
    GpLineGradient* Gradient(const RECT& area, Gdiplus::ARGB from, Gdiplus::ARGB to);
    GpSolidFill* Fill(Gdiplus::ARGB color);
    // One unit wide.
    GpPen* Pen(Gdiplus::ARGB color);
    // `face` at `points`, in the generic sans-serif face where the desktop has no `face`.
    GpFont* Font(LPCWSTR face, Gdiplus::REAL points);

    // `text` from the point (x, y), neither clipped nor wrapped.
    void DrawTextAt(LPCWSTR text, const GpFont* font, const GpBrush* brush, LONG x, LONG y) const;

private:
    GpGraphics* m_graphics = nullptr;
    std::vector<std::function<void()>> m_releases;
};

}  // namespace tovisk::gdi
