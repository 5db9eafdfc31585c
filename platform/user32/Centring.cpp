// Where a window goes on the screen: over its owner or in the middle of the work area when nobody
// placed it, and always inside the work area, frame included, as far as it fits.
#include <QWidget>
#include <algorithm>

#include "user32/detail/FrameHints.h"
#include "user32/detail/Screen.h"

namespace tovisk::user32::detail {

namespace {

QRect WorkArea() {
    const RECT area = CurrentScreen().workArea;
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

int KeptInside(int start, int length, int areaStart, int areaLength) {
    // Too long to fit: the start (the title bar, the top-left corner) stays in the area.
    if (length > areaLength) {
        return areaStart;
    }
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

QPoint KeptInWorkArea(const QRect& frame) {
    const QRect area = WorkArea();
    return {KeptInside(frame.left(), frame.width(), area.left(), area.width()),
            KeptInside(frame.top(), frame.height(), area.top(), area.height())};
}

QPoint CentredTopLeft(QSize size, const QWidget* owner) {
    const QWidget* window = owner != nullptr ? owner->window() : nullptr;
    // A hidden owner may lie anywhere, off the screen included: the window then shows on the screen.
    const QRect around = window != nullptr && window->isVisible() ? window->frameGeometry() : WorkArea();
    const QPoint centre = around.center();
    return KeptInWorkArea(QRect(QPoint(centre.x() - size.width() / 2, centre.y() - size.height() / 2), size));
}

}  // namespace tovisk::user32::detail
