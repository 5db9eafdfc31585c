// Linear gradient fills, row by row from a colour table.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "gdi/detail/GdiplusObjects.h"

namespace tovisk::gdi::detail {

namespace {

// The gradient's period in table steps; positions are kept in 1/65536 of a step.
constexpr int kSteps = 1024;
constexpr int kFraction = 16;
constexpr double kFixedPerPeriod = static_cast<double>(kSteps) * (1 << kFraction);

// Fills the image row by row: `index` turns a position along the gradient (in steps) into a
// table index, repeating or folding back and forth by the wrap mode. A template so that the choice
// of mode is made once, not per pixel.
template <class Index>
void FillRows(QImage& image, const std::array<QRgb, kSteps>& table, std::int64_t first, std::int64_t perRow,
              std::int64_t perColumn, Index index) {
    const int width = image.width();
    const int height = image.height();
    for (int row = 0; row < height; ++row) {
        std::int64_t position = first + perRow * row;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int column = 0; column < width; ++column, position += perColumn) {
            line[column] = table[static_cast<std::size_t>(index(position >> kFraction))];
        }
    }
}

// kSteps premultiplied colours from the first to the second, mixed unpremultiplied. Integer
// arithmetic: the table is made for every fill, and rounding calls per entry cost more than the fill.
std::array<QRgb, kSteps> ColourTable(QColor from, QColor to) {
    std::array<QRgb, kSteps> table{};
    constexpr int kLast = kSteps - 1;
    for (int i = 0; i < kSteps; ++i) {
        const auto mix = [i](int a, int b) {
            return a + ((b - a) * i + (b >= a ? kLast / 2 : -kLast / 2)) / kLast;
        };
        table[static_cast<std::size_t>(i)] =
            qPremultiply(qRgba(mix(from.red(), to.red()), mix(from.green(), to.green()),
                               mix(from.blue(), to.blue()), mix(from.alpha(), to.alpha())));
    }
    return table;
}

}  // namespace

void FillGradient(QPainter& painter, const LineGradient& gradient, const QRect& requested) {
    // Only what the device shows is computed; the colours depend on where a pixel is, not on the
    // rectangle, so the cut changes none of them.
    const QPaintDevice* device = painter.device();
    const QRect area = requested & QRect(0, 0, device->width(), device->height());
    if (area.isEmpty()) {
        return;
    }
    const std::array<QRgb, kSteps> table = ColourTable(gradient.fromColor, gradient.toColor);
    const QPointF axis = gradient.to - gradient.from;
    const double lengthSquared = QPointF::dotProduct(axis, axis);
    // A pixel takes the colour at its centre's projection onto the axis, 0 at `from` and 1 at `to`;
    // that position grows by the same amount from pixel to pixel, so it is summed in fixed point.
    const auto fixed = [&](double value) {
        return static_cast<std::int64_t>(std::llround(value / lengthSquared * kFixedPerPeriod));
    };
    const QPointF corner = QPointF(area.left() + 0.5, area.top() + 0.5) - gradient.from;
    const std::int64_t first = fixed(QPointF::dotProduct(corner, axis));
    const std::int64_t perRow = fixed(axis.y());
    const std::int64_t perColumn = fixed(axis.x());
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    switch (gradient.wrap) {
        case Gdiplus::WrapModeTile:
            FillRows(image, table, first, perRow, perColumn,
                     [](std::int64_t steps) { return static_cast<int>(steps & (kSteps - 1)); });
            break;
        default:  // the flips: every other period runs backwards
            FillRows(image, table, first, perRow, perColumn, [](std::int64_t steps) {
                const auto folded = static_cast<int>(steps & (2 * kSteps - 1));
                return folded < kSteps ? folded : 2 * kSteps - 1 - folded;
            });
            break;
    }
    painter.drawImage(area.topLeft(), image);
}

}  // namespace tovisk::gdi::detail
