// GDI+ brushes, pens, font families and fonts.
#include "gdi/detail/GdiplusObjects.h"

#include <QLinearGradient>
#include <cmath>

#include "gdi/detail/DeviceContext.h"

namespace tovisk::gdi::detail {

// Alpha sits in the top byte of the packed value but comes last in QColor: 0x80FF0000 becomes
// QColor(255, 0, 0, 128), a half-transparent red.
QColor ColorOf(Gdiplus::ARGB color) {
    return QColor(static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>(color & 0xFF), static_cast<int>(color >> 24));
}

// The reference points into `brush` itself, so it is valid only while that brush lives. A brush
// that is neither a SolidFill nor a LineGradient makes the reference cast throw std::bad_cast.
const QBrush& QtBrushOf(const GpBrush& brush) {
    if (const auto* solid = dynamic_cast<const SolidFill*>(&brush)) {
        return solid->brush;
    }
    return dynamic_cast<const LineGradient&>(brush).brush;
}

namespace {

// Past its end a repeating spread jumps back to the first colour, while a reflecting one runs back
// towards it. A linear gradient varies along one axis only, so the flip modes all come to the same
// reflection.
QGradient::Spread SpreadFor(GpWrapMode mode) {
    switch (mode) {
        case Gdiplus::WrapModeTile:
            return QGradient::RepeatSpread;
        default:
            return QGradient::ReflectSpread;
    }
}

QBrush QtGradient(QPointF from, QPointF to, QColor fromColor, QColor toColor, GpWrapMode wrap) {
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0.0, fromColor);
    gradient.setColorAt(1.0, toColor);
    gradient.setSpread(SpreadFor(wrap));
    return QBrush(gradient);
}

}  // namespace

// The end points, colours and wrap mode are kept beside the finished brush because FillGradient
// computes its pixels from them, while text is painted with the brush through QtBrushOf. The two
// must describe the same gradient, so a change to one needs the same change to the other.
LineGradient::LineGradient(QPointF start, QPointF end, QColor startColor, QColor endColor,
                           GpWrapMode wrapMode)
    : from(start),
      to(end),
      fromColor(startColor),
      toColor(endColor),
      wrap(wrapMode),
      brush(QtGradient(start, end, startColor, endColor, wrapMode)) {}

}  // namespace tovisk::gdi::detail

namespace {

using tovisk::gdi::detail::ColorOf;

// At 96 pixels and 72 points to the inch, 9 points are 12 pixels.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

}  // namespace

// The caller owns the new brush and gives it back through GdipDeleteBrush.
GpStatus GdipCreateSolidFill(Gdiplus::ARGB color, GpSolidFill** brush) {
    if (brush == nullptr) {
        return Gdiplus::InvalidParameter;
    }
    *brush = new tovisk::gdi::detail::SolidFill(ColorOf(color));
    return Gdiplus::Ok;
}

// A refused call leaves `*brush` as it was, so callers should start it at null. Refusing equal
// points also matters to FillGradient, which divides by the squared distance between them.
GpStatus GdipCreateLineBrushI(const GpPoint* point1, const GpPoint* point2, Gdiplus::ARGB color1,
                              Gdiplus::ARGB color2, GpWrapMode wrapMode, GpLineGradient** brush) {
    // Two equal points give no direction to grade along; a line gradient never stops at its ends.
    if (point1 == nullptr || point2 == nullptr || brush == nullptr ||
        (point1->X == point2->X && point1->Y == point2->Y) || wrapMode < Gdiplus::WrapModeTile ||
        wrapMode >= Gdiplus::WrapModeClamp) {
        return Gdiplus::InvalidParameter;
    }
    *brush =
        new tovisk::gdi::detail::LineGradient(QPointF(point1->X, point1->Y), QPointF(point2->X, point2->Y),
                                              ColorOf(color1), ColorOf(color2), wrapMode);
    return Gdiplus::Ok;
}

GpStatus GdipDeleteBrush(GpBrush* brush) {
    if (brush == nullptr) {
        return Gdiplus::InvalidParameter;
    }
    delete brush;
    return Gdiplus::Ok;
}

// Units past UnitPoint are refused, and those before it are taken as pixels.
GpStatus GdipCreatePen1(Gdiplus::ARGB color, Gdiplus::REAL width, GpUnit unit, GpPen** pen) {
    if (pen == nullptr || width < 0 || unit < Gdiplus::UnitWorld || unit > Gdiplus::UnitPoint) {
        return Gdiplus::InvalidParameter;
    }
    // A width of 0.75 points comes to one pixel and is accepted; 1 point comes to about 1.33 and
    // is turned down below.
    const double pixels = unit == Gdiplus::UnitPoint ? width * kPixelsPerPoint : width;
    // Outlines are drawn as rows and columns of pixels: wider pens are not offered.
    if (pixels > 1.0) {
        return Gdiplus::NotImplemented;
    }
    QPen drawn(ColorOf(color), pixels);
    // GDI+ covers both end pixels of a line; a flat cap would leave the last one out.
    drawn.setCapStyle(Qt::SquareCap);
    *pen = new GpPen{drawn};
    return Gdiplus::Ok;
}

GpStatus GdipDeletePen(GpPen* pen) {
    if (pen == nullptr) {
        return Gdiplus::InvalidParameter;
    }
    delete pen;
    return Gdiplus::Ok;
}

GpStatus GdipCreateFontFamilyFromName(LPCWSTR name, GpFontCollection* collection, GpFontFamily** family) {
    if (name == nullptr || family == nullptr) {
        return Gdiplus::InvalidParameter;
    }
    if (collection != nullptr) {
        return Gdiplus::NotImplemented;
    }
    // An empty name is refused because an empty `face` is how the generic sans-serif family is
    // marked. Here `*family` is set to null, whereas the refusals above leave it untouched.
    if (*name == L'\0' || tovisk::gdi::detail::MatchedFace(name).isEmpty()) {
        *family = nullptr;
        return Gdiplus::FontFamilyNotFound;
    }
    *family = new GpFontFamily{name};
    return Gdiplus::Ok;
}

// No face is looked up here, so this serves as the fallback when a named family is not found.
GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** family) {
    if (family == nullptr) {
        return Gdiplus::InvalidParameter;
    }
    *family = new GpFontFamily{};
    return Gdiplus::Ok;
}

GpStatus GdipDeleteFontFamily(GpFontFamily* family) {
    if (family == nullptr) {
        return Gdiplus::InvalidParameter;
    }
    delete family;
    return Gdiplus::Ok;
}

// The font holds its own QFont and no pointer to the family, so the family may be deleted before
// the font.
GpStatus GdipCreateFont(const GpFontFamily* family, Gdiplus::REAL emSize, INT style, GpUnit unit,
                        GpFont** font) {
    // Written as `!(emSize > 0)` so that a NaN size is refused too; `emSize <= 0` would let it
    // through.
    if (family == nullptr || font == nullptr || !(emSize > 0) || unit < Gdiplus::UnitWorld ||
        unit > Gdiplus::UnitPoint) {
        return Gdiplus::InvalidParameter;
    }
    // 9 points give 12 pixels and so a height of -12. A size that rounds to 0, such as 0.3 pixels,
    // is raised to 1, since a height of 0 would ask for the default size instead.
    const double pixels = unit == Gdiplus::UnitPoint ? emSize * kPixelsPerPoint : emSize;
    // A negative height asks for the em size itself.
    const int em = std::max(1, static_cast<int>(std::lround(pixels)));
    const int weight = (style & Gdiplus::FontStyleBold) != 0 ? FW_BOLD : FW_NORMAL;
    *font = new GpFont{tovisk::gdi::detail::FontForCellHeight(family->face, -em, weight,
                                                              (style & Gdiplus::FontStyleItalic) != 0)};
    return Gdiplus::Ok;
}

GpStatus GdipDeleteFont(GpFont* font) {
    if (font == nullptr) {
        return Gdiplus::InvalidParameter;
    }
    delete font;
    return Gdiplus::Ok;
}
