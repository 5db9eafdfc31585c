#include "ui/TrafficPlacement.h"

namespace {

// The same gap the main window keeps from the screen's edge and the taskbar.
constexpr int kGap = 5;

}  // namespace

CPoint TrafficWindowOrigin(CSize size, const CRect& main, int screenWidth, int bottom) {
    if (main.left - kGap - size.cx >= 0) {
        return CPoint(main.left - kGap - size.cx, bottom - size.cy);
    }
    if (main.top - kGap - size.cy >= 0) {
        return CPoint(screenWidth - size.cx, main.top - kGap - size.cy);
    }
    return CPoint(screenWidth - size.cx, bottom - size.cy);
}
