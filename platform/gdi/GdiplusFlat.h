// The GDI+ flat calls the system paints with: a drawing surface on a paint context, solid and
// linear-gradient brushes, pens, font families and fonts, and the fill, line, rectangle and string
// calls. Everything draws through the QPainter of the paint context, without antialiasing of
// shapes, as GDI+ draws by default; colours are ARGB with their alpha blended over what lies below.
// A surface on a context that only measures draws nothing. GUI thread only.
#pragma once

#include "gdi/Gdiplus.h"
#include "gdi/WinDef.h"

using INT = int;

namespace Gdiplus {

using REAL = float;
// 0xAARRGGBB.
using ARGB = DWORD;

constexpr ARGB MakeARGB(BYTE alpha, BYTE red, BYTE green, BYTE blue) {
    return (static_cast<ARGB>(alpha) << 24) | (static_cast<ARGB>(red) << 16) |
           (static_cast<ARGB>(green) << 8) | static_cast<ARGB>(blue);
}

// How a gradient continues past its two points: tile repeats it.
enum WrapMode {
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4
};

// World units are pixels here (no transform is ever set); a point is 1/72 inch at 96 pixels per inch.
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3 };

enum FontStyle { FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2 };

struct Point {
    INT X;
    INT Y;
};

struct RectF {
    REAL X;
    REAL Y;
    REAL Width;
    REAL Height;
};

}  // namespace Gdiplus

// A solid fill and a linear gradient are brushes wherever a brush is asked for; the layer makes them.
struct GpBrush {
    virtual ~GpBrush() = default;
    GpBrush(const GpBrush&) = delete;
    GpBrush& operator=(const GpBrush&) = delete;

protected:
    GpBrush() = default;
};
struct GpSolidFill : GpBrush {
protected:
    GpSolidFill() = default;
};
struct GpLineGradient : GpBrush {
protected:
    GpLineGradient() = default;
};

struct GpGraphics;
struct GpPen;
struct GpFontFamily;
struct GpFont;
struct GpFontCollection;
struct GpStringFormat;

using GpStatus = Gdiplus::Status;
using GpPoint = Gdiplus::Point;
using GpWrapMode = Gdiplus::WrapMode;
using GpUnit = Gdiplus::Unit;

// A drawing surface on the context; it keeps the context's painter state and gives it back when
// deleted.
GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);

GpStatus GdipCreateSolidFill(Gdiplus::ARGB color, GpSolidFill** brush);
// A gradient from color1 at point1 to color2 at point2, constant along lines across that axis,
// repeated (tile) or mirrored (the flips) beyond them; clamping is not a line gradient's mode.
GpStatus GdipCreateLineBrushI(const GpPoint* point1, const GpPoint* point2, Gdiplus::ARGB color1,
                              Gdiplus::ARGB color2, GpWrapMode wrapMode, GpLineGradient** brush);
GpStatus GdipDeleteBrush(GpBrush* brush);

// Pens up to one pixel wide (NotImplemented for wider ones), drawn one pixel wide.
GpStatus GdipCreatePen1(Gdiplus::ARGB color, Gdiplus::REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipDeletePen(GpPen* pen);

// FontFamilyNotFound for a face this machine has neither itself nor a like-shaped face for. The
// collection must be null (the installed fonts).
GpStatus GdipCreateFontFamilyFromName(LPCWSTR name, GpFontCollection* collection, GpFontFamily** family);
// The system's sans-serif face; always there.
GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** family);
GpStatus GdipDeleteFontFamily(GpFontFamily* family);
// emSize in `unit`: points, pixels or world units.
GpStatus GdipCreateFont(const GpFontFamily* family, Gdiplus::REAL emSize, INT style, GpUnit unit,
                        GpFont** font);
GpStatus GdipDeleteFont(GpFont* font);

// Fills the pixels x .. x + width - 1, y .. y + height - 1.
GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
// Outlines the rectangle from (x, y) to (x + width, y + height), both edges included, so a
// rectangle of no height is drawn as a line; a negative width or height draws nothing.
GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
// `length` characters of `text` (-1: up to the NUL). An empty layout rectangle (no width and no
// height) lays the text out from its corner, on one line per line break, without clipping; a
// format is not offered (null only).
GpStatus GdipDrawString(GpGraphics* graphics, LPCWSTR text, INT length, const GpFont* font,
                        const Gdiplus::RectF* layout, const GpStringFormat* format, const GpBrush* brush);
