// Where a window nobody placed goes: over its owner, or in the middle of the work area.
#include <QWidget>
#include <algorithm>

#include "mfc/detail/FrameHints.h"
#include "mfc/detail/Screen.h"

namespace tovisk::mfc::detail {

QPoint CentredTopLeft(QSize size, const QWidget* owner) {
    const QWidget* window = owner != nullptr ? owner->window() : nullptr;
    const RECT area = CurrentScreen().workArea;
    const QRect workArea(area.left, area.top, area.right - area.left, area.bottom - area.top);
    // A hidden owner may lie anywhere, off the screen included: the window then shows on the screen.
    const QRect around = window != nullptr && window->isVisible() ? window->frameGeometry() : workArea;
    const QPoint centre = around.center();
    // Kept inside the work area, its top left corner (the title bar) first when it is too large.
    const int x = std::max(workArea.left(),
                           std::min(centre.x() - size.width() / 2, workArea.right() + 1 - size.width()));
    const int y = std::max(workArea.top(),
                           std::min(centre.y() - size.height() / 2, workArea.bottom() + 1 - size.height()));
    return {x, y};
}

}  // namespace tovisk::mfc::detail
