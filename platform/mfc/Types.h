// The framework's geometry values: CPoint, CSize and CRect over the plain records.
#pragma once

#include "gdi/WinDef.h"

// Unlike a plain POINT, a default-constructed one is zeroed.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x, int y) : POINT{x, y} {}
    explicit CPoint(POINT point) : POINT(point) {}
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx, int cy) : SIZE{cx, cy} {}
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    explicit CRect(const RECT& rect) : RECT(rect) {}

    // Signed: a rectangle with right < left gives a negative width, since nothing here normalizes
    // the edges.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    CPoint TopLeft() const { return {left, top}; }

    // Points at this object itself, so a call that writes through it changes the rectangle, and
    // the pointer lasts only as long.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};
