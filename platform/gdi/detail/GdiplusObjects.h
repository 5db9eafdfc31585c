// For the GDI+ calls' own files: what their objects hold.
#pragma once

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QPointF>
#include <string>

#include "gdi/GdiplusFlat.h"

class QPainter;

struct GpGraphics {
    QPainter* painter;  // null: a surface on a context that only measures
};

struct GpPen {
    QPen pen;
};

struct GpFontFamily {
    std::wstring face;  // as asked for; empty for the generic sans-serif family
};

struct GpFont {
    QFont font;
};

namespace tovisk::gdi::detail {

// The brushes the layer makes, each holding what Qt paints with.
struct SolidFill final : GpSolidFill {
    explicit SolidFill(QColor fill) : color(fill), brush(fill) {}
    QColor color;
    QBrush brush;
};

struct LineGradient final : GpLineGradient {
    LineGradient(QPointF start, QPointF end, QColor startColor, QColor endColor, GpWrapMode wrapMode);
    QPointF from;
    QPointF to;
    QColor fromColor;
    QColor toColor;
    GpWrapMode wrap;
    QBrush brush;
};

// What a brush of the layer paints with.
const QBrush& QtBrushOf(const GpBrush& brush);

// Fills `area` with the gradient, blended over what is there. Qt computes a slanted gradient pixel
// by pixel at some 9 ns a pixel, which alone took half of the traffic graph's paint; this walks each
// row with a colour table instead.
void FillGradient(QPainter& painter, const LineGradient& gradient, const QRect& requested);

QColor ColorOf(Gdiplus::ARGB color);

}  // namespace tovisk::gdi::detail
