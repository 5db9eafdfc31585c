// Dialog 130, the floating traffic window: one static control over the whole client area, which
// the graph paints. Hidden until placed; layered so it can be translucent; on top of other windows
// and without a taskbar entry. Its sizing border and close box are the user's.
#include "res/ResourceParts.h"
#include "res/TemplateStyles.h"
#include "res/resource.h"

namespace tovisk::res {
namespace {

constexpr mfc::ControlTemplate kTrafficControls[] = {
    {IDC_TRAFFIC_GRAPH, mfc::ControlKind::Static, L"", 0, 0, 143, 60, WS_VISIBLE | WS_GROUP},
};

}  // namespace

mfc::DialogTemplate TrafficDialogTemplate() {
    return {IDD_TRAFFIC,
            L"Traffic",
            143,
            60,
            kShellDlgFace,
            kShellDlgPoints,
            WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | kDialogFont,
            WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
            kTrafficControls};
}

}  // namespace tovisk::res
