// For the GDI+ calls' own files: what their objects hold.
#pragma once

#include <QBrush>
#include <QFont>
#include <QPen>
#include <string>

#include "gdi/gdiplusflat.h"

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

// The brushes the layer makes: each kind of brush holding what Qt paints with.
template <class Kind>
struct QtBrush final : Kind {
    explicit QtBrush(const QBrush& fill) : brush(fill) {}
    QBrush brush;
};
using SolidFill = QtBrush<GpSolidFill>;
using LineGradient = QtBrush<GpLineGradient>;

// What a brush of the layer paints with.
const QBrush& QtBrushOf(const GpBrush& brush);

QColor ColorOf(Gdiplus::ARGB color);

}  // namespace tovisk::gdi::detail
