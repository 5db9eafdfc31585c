// Dialog 180, the usage window: the period, data and time against the limits, the projection, the
// plot of the period's days, the earlier periods, the note on what the limits count, OK.
#include "res/ResourceParts.h"
#include "res/TemplateStyles.h"
#include "res/resource.h"
#include "win32/Messages.h"

namespace tovisk::res {
namespace {

using mfc::ControlKind;

constexpr mfc::ControlTemplate kUsageControls[] = {
    {IDC_USAGE_PERIOD, ControlKind::Static, L"", 10, 8, 290, 8, kLabel},
    {IDC_USAGE_DATA, ControlKind::Static, L"", 10, 20, 290, 8, kLabel},
    {IDC_USAGE_DATA_LIMIT, ControlKind::Static, L"", 10, 30, 290, 8, kLabel},
    {IDC_USAGE_TIME, ControlKind::Static, L"", 10, 40, 290, 8, kLabel},
    {IDC_USAGE_PROJECTION, ControlKind::Static, L"", 10, 50, 290, 8, kLabel},
    {IDC_USAGE_PLOT, ControlKind::Static, L"", 10, 62, 290, 70, WS_VISIBLE},
    {IDC_STATIC, ControlKind::Static, L"Earlier periods:", 10, 138, 290, 8, kLabel},
    {IDC_USAGE_PREVIOUS, ControlKind::ListView, L"", 10, 148, 290, 80,
     WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT},
    {IDC_STATIC, ControlKind::Static,
     L"Limits count every connection of this program, whichever SIM carried it.", 10, 232, 230, 16, kLabel},
    {IDOK, ControlKind::DefPushButton, L"OK", 250, 232, 50, 14, kButton},
};

}  // namespace

mfc::DialogTemplate UsageDialogTemplate() {
    return {IDD_USAGE,
            L"Usage",
            310,
            254,
            kShellDlgFace,
            kShellDlgPoints,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | kDialogFont,
            0,
            kUsageControls};
}

}  // namespace tovisk::res
