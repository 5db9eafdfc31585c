// For the platform's own drawing code (the window framework, the GDI+ calls): a device context over
// a QPainter, and the fonts of the drawing calls. Never included by the system's code.
#pragma once

#include <QFont>
#include <QPainter>
#include <string>

#include "gdi/Gdi32.h"

// A font object of CreateFontW, or a context's own font (`stock`, freed with its context).
struct HGDIOBJ__ {
    QFont font;
    bool stock = false;
};

struct HDC__ {
    QPainter* painter;  // null: the context measures but draws nothing
    HGDIOBJ__ ownFont;
    HGDIOBJ selected = &ownFont;
    COLORREF textColor = 0;
    int bkMode = OPAQUE;
};

namespace tovisk::gdi::detail {

// A context drawing with `painter` (which must outlive it) in `font` until a font is selected.
HDC CreatePaintContext(QPainter* painter, const QFont& font);
void DeletePaintContext(HDC dc);
// The painter a context draws with, or null.
QPainter* PainterOf(HDC dc);
// The font the context draws text with now.
QFont CurrentFont(HDC dc);

// The face to draw with for a requested face name: the name itself when this machine has it, a face
// of like shape for the faces the templates ask for ("MS Shell Dlg", "Segoe UI"), else the system's
// sans-serif face.
QString FaceFor(const std::wstring& face);
// The same without the last resort: empty when neither the face nor a like-shaped one is here.
QString MatchedFace(const std::wstring& face);
// A font of the requested cell height (> 0: ascent plus descent in pixels), character height (< 0)
// or the default size (0), weight 1..1000 (0: normal) and slant.
QFont FontForCellHeight(const std::wstring& face, int height, int weight, bool italic);
// The dialog font of a template: `points` at the 96 pixels per inch the templates were laid out at.
QFont DialogFont(const std::wstring& face, int points);

}  // namespace tovisk::gdi::detail
