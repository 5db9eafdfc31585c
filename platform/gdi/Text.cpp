// Device contexts for painting, font objects, and DrawTextW.
#include <QFontMetrics>
#include <cwchar>

#include "gdi/detail/DeviceContext.h"

namespace tovisk::gdi::detail {

// The context's font is a member of the context, not an allocation of its own; marking it `stock`
// makes DeleteObject refuse it.
HDC CreatePaintContext(QPainter* painter, const QFont& font) {
    return new HDC__{painter, HGDIOBJ__{font, true}};
}

// Frees the context and its own font, but neither the painter nor a font selected into it.
void DeletePaintContext(HDC dc) {
    delete dc;
}

QPainter* PainterOf(HDC dc) {
    return dc != nullptr ? dc->painter : nullptr;
}

// Needs a non-null context; DrawTextW checks this before it calls.
QFont CurrentFont(HDC dc) {
    return dc->selected->font;
}

}  // namespace tovisk::gdi::detail

namespace {

using tovisk::gdi::detail::CurrentFont;

// Centring wins over right alignment when both are set. Vertical placement counts only with
// DT_SINGLELINE: DT_CENTER with DT_VCENTER alone gives text centred across but at the top.
int QtFlagsFor(UINT format) {
    int flags = Qt::AlignTop;
    if ((format & DT_CENTER) != 0) {
        flags = Qt::AlignHCenter;
    } else if ((format & DT_RIGHT) != 0) {
        flags = Qt::AlignRight;
    } else {
        flags = Qt::AlignLeft;
    }
    if ((format & DT_SINGLELINE) != 0) {
        flags |= Qt::TextSingleLine;
        if ((format & DT_VCENTER) != 0) {
            flags |= Qt::AlignVCenter;
        } else if ((format & DT_BOTTOM) != 0) {
            flags |= Qt::AlignBottom;
        } else {
            flags |= Qt::AlignTop;
        }
    } else {
        flags |= Qt::AlignTop;
    }
    if ((format & DT_WORDBREAK) != 0) {
        flags |= Qt::TextWordWrap;
    }
    // Unless DT_NOPREFIX is set, an ampersand marks a mnemonic: "&File" is drawn as "File" with
    // its F underlined.
    if ((format & DT_NOPREFIX) == 0) {
        flags |= Qt::TextShowMnemonic;
    }
    return flags;
}

}  // namespace

HFONT CreateFontW(int height, int /*width*/, int /*escapement*/, int /*orientation*/, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD /*charSet*/, DWORD /*outPrecision*/,
                  DWORD /*clipPrecision*/, DWORD /*quality*/, DWORD /*pitchAndFamily*/, LPCWSTR face) {
    QFont font =
        tovisk::gdi::detail::FontForCellHeight(face != nullptr ? face : L"", height, weight, italic != 0);
    font.setUnderline(underline != 0);
    font.setStrikeOut(strikeOut != 0);
    return new HGDIOBJ__{font};
}

// The context keeps a bare pointer to the font. Callers select the returned one back before
// deleting theirs, or the next DrawTextW would read a freed font.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (dc == nullptr || object == nullptr) {
        return nullptr;
    }
    HGDIOBJ previous = dc->selected;
    dc->selected = object;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (object == nullptr || object->stock) {
        return FALSE;
    }
    delete object;
    return TRUE;
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
    if (dc == nullptr) {
        return CLR_INVALID;
    }
    const COLORREF previous = dc->textColor;
    dc->textColor = color;
    return previous;
}

// 0 reports failure, as neither valid mode has that value.
int SetBkMode(HDC dc, int mode) {
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
        return 0;
    }
    const int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    if (dc == nullptr || text == nullptr || rect == nullptr) {
        return 0;
    }
    // A negative count means the text ends at its null character; otherwise exactly `count`
    // characters are read.
    const auto length = count < 0 ? std::wcslen(text) : static_cast<std::size_t>(count);
    const QString string = QString::fromWCharArray(text, static_cast<qsizetype>(length));
    const QRect area(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    const int flags = QtFlagsFor(format);
    const QFont font = CurrentFont(dc);
    QPainter* painter = dc->painter;
    // Without a painter the text is only measured, with the same font, area and flags as when
    // drawn, and the height is still returned.
    if (painter == nullptr) {
        return QFontMetrics(font).boundingRect(area, flags, string).height();
    }
    // The save and restore keep this call's font, pen and clip from reaching whatever the painter
    // draws next.
    painter->save();
    painter->setFont(font);
    painter->setPen(QColor(GetRValue(dc->textColor), GetGValue(dc->textColor), GetBValue(dc->textColor)));
    // Intersecting narrows a clip already in force; replacing it could let text out of the region
    // being painted.
    if ((format & DT_NOCLIP) == 0) {
        painter->setClipRect(area, Qt::IntersectClip);
    }
    QRect drawn;
    painter->drawText(area, flags, string, &drawn);
    painter->restore();
    return drawn.height();
}
