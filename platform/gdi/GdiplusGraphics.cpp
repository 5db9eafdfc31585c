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
    if (graphics->painter != nullptr && width > 0 && height > 0) {
        graphics->painter->fillRect(QRect(x, y, width, height), tovisk::gdi::detail::QtBrushOf(*brush));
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
    painter->setPen(pen->pen);
    painter->setBrush(Qt::NoBrush);
    if (width == 0 || height == 0) {
        // Qt skips an empty rectangle; GDI+ still draws its outline, which is then a line.
        painter->drawLine(x, y, x + width, y + height);
    } else {
        painter->drawRect(QRect(x, y, width, height));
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
    painter->drawText(area, flags, string);
    painter->restore();
    return Gdiplus::Ok;
}
