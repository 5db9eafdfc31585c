// Dialog 150, the connection history: the date range, its totals, the list, OK. Controls are in
// reading order, which is also the order the Tab key visits them.
#include "res/ResourceParts.h"
#include "res/TemplateStyles.h"
#include "res/resource.h"
#include "win32/Messages.h"

namespace tovisk::res {
namespace {

using mfc::ControlKind;

constexpr DWORD kDatePicker = WS_VISIBLE | WS_TABSTOP | DTS_LONGDATEFORMAT | DTS_RIGHTALIGN;

constexpr mfc::ControlTemplate kHistoryControls[] = {
    {IDC_FROM_DATE, ControlKind::DateTimePicker, L"", 14, 14, 135, 15, kDatePicker},
    {IDC_TO_DATE, ControlKind::DateTimePicker, L"", 167, 14, 135, 15, kDatePicker},
    {IDC_TOTAL_DOWNLOADED, ControlKind::Static, L"Total Downloaded : 0", 14, 36, 135, 8, kLabel},
    {IDC_TOTAL_UPLOADED, ControlKind::Static, L"Total Uploaded : 0", 167, 36, 135, 8, kLabel},
    {IDC_HISTORY_LIST, ControlKind::ListView, L"", 14, 51, 288, 136,
     WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT},
    {IDOK, ControlKind::DefPushButton, L"OK", 252, 193, 50, 14, kButton},
};

}  // namespace

mfc::DialogTemplate HistoryDialogTemplate() {
    return {IDD_HISTORY,
            L"History",
            316,
            214,
            kShellDlgFace,
            kShellDlgPoints,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | kDialogFont,
            0,
            kHistoryControls};
}

}  // namespace tovisk::res
