// GDI+ drawing surfaces and their fill, line, rectangle and string calls.
#include <QPainter>
#include <cwchar>

#include "gdi/detail/DeviceContext.h"
#include "gdi/detail/GdiplusObjects.h"

GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics) {
    if (dc == nullptr || graphics == nullptr) {
        return Gdiplus::InvalidParameter;
    }
    QPainter* painter = tovisk::gdi::detail::PainterOf(dc);
    if (painter != nullptr) {
        painter->save();
        // GDI+ draws shapes unsmoothed unless asked; text keeps the system's smoothing.
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setRenderHint(QPainter::TextAntialiasing, true);
    }
    *graphics = new GpGraphics{painter};
    return Gdiplus::Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics) {
    if (graphics == nullptr) {
        return Gdiplus::InvalidParameter;
    }
    if (graphics->painter != nullptr) {
        graphics->painter->restore();
    }
    delete graphics;
    return Gdiplus::Ok;
}

GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
    if (graphics == nullptr || brush == nullptr) {
        return Gdiplus::InvalidParameter;
    }
    if (graphics->painter == nullptr || width <= 0 || height <= 0) {
        return Gdiplus::Ok;
    }
    const QRect area(x, y, width, height);
    // By colour, not by brush: a brush set for each of the graph's hundreds of small fills is what
    // costs Qt the most.
    if (const auto* solid = dynamic_cast<const tovisk::gdi::detail::SolidFill*>(brush)) {
        graphics->painter->fillRect(area, solid->color);
    } else {
        tovisk::gdi::detail::FillGradient(
            *graphics->painter, dynamic_cast<const tovisk::gdi::detail::LineGradient&>(*brush), area);
    }
    return Gdiplus::Ok;
}

GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
    if (graphics == nullptr || pen == nullptr) {
        return Gdiplus::InvalidParameter;
    }
    if (graphics->painter != nullptr) {
        graphics->painter->setPen(pen->pen);
        graphics->painter->drawLine(x1, y1, x2, y2);
    }
    return Gdiplus::Ok;
}

GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
    if (graphics == nullptr || pen == nullptr) {
        return Gdiplus::InvalidParameter;
    }
    QPainter* painter = graphics->painter;
    if (painter == nullptr || width < 0 || height < 0) {
        return Gdiplus::Ok;
    }
    // A one-pixel outline is its four edges, each pixel once, so a translucent pen blends evenly.
    // Filled as rows and columns it costs a fifth of Qt's stroking, which the traffic graph does 430
    // times a paint; with no height the outline is a line, as in GDI+.
    const QColor ink = pen->pen.color();
    painter->fillRect(QRect(x, y, width + 1, 1), ink);
    if (height > 0) {
        painter->fillRect(QRect(x, y + height, width + 1, 1), ink);
    }
    if (height > 1) {
        painter->fillRect(QRect(x, y + 1, 1, height - 1), ink);
        if (width > 0) {
            painter->fillRect(QRect(x + width, y + 1, 1, height - 1), ink);
        }
    }
    return Gdiplus::Ok;
}

GpStatus GdipDrawString(GpGraphics* graphics, LPCWSTR text, INT length, const GpFont* font,
                        const Gdiplus::RectF* layout, const GpStringFormat* format, const GpBrush* brush) {
    if (graphics == nullptr || text == nullptr || font == nullptr || layout == nullptr || brush == nullptr) {
        return Gdiplus::InvalidParameter;
    }
    if (format != nullptr) {
        return Gdiplus::NotImplemented;
    }
    QPainter* painter = graphics->painter;
    if (painter == nullptr) {
        return Gdiplus::Ok;
    }
    const auto count = length < 0 ? std::wcslen(text) : static_cast<std::size_t>(length);
    const QString string = QString::fromWCharArray(text, static_cast<qsizetype>(count));
    const QRectF area(layout->X, layout->Y, layout->Width, layout->Height);
    // GDI+'s default layout keeps a sixth of an em clear on either side of the text.
    const double lead = font->font.pixelSize() / 6.0;
    int flags = Qt::AlignLeft | Qt::AlignTop;
    // A layout with room wraps inside it and is clipped to it; an empty one only places the text.
    const bool boxed = layout->Width > 0 && layout->Height > 0;
    flags |= boxed ? Qt::TextWordWrap : Qt::TextDontClip;
    painter->save();
    if (boxed) {
        painter->setClipRect(area, Qt::IntersectClip);
    }
    painter->setFont(font->font);
    painter->setPen(QPen(tovisk::gdi::detail::QtBrushOf(*brush), 1.0));
    painter->drawText(boxed ? area.adjusted(lead, 0, -lead, 0) : area.translated(lead, 0), flags, string);
    painter->restore();
    return Gdiplus::Ok;
}
