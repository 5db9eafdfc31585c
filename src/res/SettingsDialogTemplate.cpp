// Dialog 181, the settings: the remembered login and its keyring, connecting at start, starting at
// login and connecting after a drop, and the usage limits with their period; OK applies and saves,
// Cancel leaves all as it was.
#include "res/ResourceParts.h"
#include "res/TemplateStyles.h"
#include "res/resource.h"
#include "win32/Messages.h"

namespace tovisk::res {
namespace {

using mfc::ControlKind;

// The control kind makes it a check box; these bits only show it and put it in the tab order.
constexpr DWORD kCheck = WS_VISIBLE | WS_TABSTOP;

// kDropList doesn't sort, so the list shows these in array order: 0 is the billing month, 1 the
// cycle of days, 2 prepaid. Code that goes by the selected index depends on that order.
constexpr const wchar_t* kPeriods[] = {L"A month from a billing day", L"A cycle of days",
                                       L"Prepaid, until reset"};
// Unsorted as well: index 0 only warns, index 1 also disconnects.
constexpr const wchar_t* kActions[] = {L"Warn", L"Warn and disconnect"};

// "Reconnect after a drop" is 110 wide, not 210 like the other boxes, because its row also holds
// the tries: the box ends at 120, the caption runs from 122 to 186 and the field from 188 to 220.
// A zero means no bound in the tries and in both limits, as the captions tell the user. The period
// length is one field with two meanings, a day of the month or a number of days, so its value can
// be read only together with the chosen period.
constexpr mfc::ControlTemplate kSettingsControls[] = {
    {IDC_SET_REMEMBER, ControlKind::CheckBox, L"Remember password", 10, 8, 210, 10, kCheck},
    {IDC_SET_KEYRING_NOTE, ControlKind::Static, L"", 22, 19, 198, 16, kLabel},
    {IDC_SET_CONNECT_AT_START, ControlKind::CheckBox, L"Connect at start", 10, 39, 210, 10, kCheck},
    {IDC_SET_START_AT_LOGIN, ControlKind::CheckBox, L"Start at login", 10, 52, 210, 10, kCheck},
    {IDC_SET_RECONNECT, ControlKind::CheckBox, L"Reconnect after a drop", 10, 65, 110, 10, kCheck},
    {IDC_STATIC, ControlKind::Static, L"Tries (0: no end):", 122, 66, 64, 8, kLabel},
    {IDC_SET_TRIES, ControlKind::Edit, L"", 188, 64, 32, 13, kEdit},
    {IDC_STATIC, ControlKind::GroupBox, L"Usage limits", 6, 83, 218, 132, kGroupBox},
    {IDC_STATIC, ControlKind::Static, L"Data (MB, 0: none):", 14, 98, 120, 8, kLabel},
    {IDC_SET_DATA_LIMIT, ControlKind::Edit, L"", 150, 96, 66, 13, kEdit},
    {IDC_STATIC, ControlKind::Static, L"Time (hours, 0: none):", 14, 114, 120, 8, kLabel},
    {IDC_SET_TIME_LIMIT, ControlKind::Edit, L"", 150, 112, 66, 13, kEdit},
    {IDC_STATIC, ControlKind::Static, L"Period:", 14, 130, 40, 8, kLabel},
    {IDC_SET_PERIOD, ControlKind::ComboBox, L"", 60, 128, 156, 60, kDropList, kPeriods},
    {IDC_STATIC, ControlKind::Static, L"Billing day, or days of a cycle:", 14, 146, 130, 8, kLabel},
    {IDC_SET_PERIOD_LENGTH, ControlKind::Edit, L"", 150, 144, 66, 13, kEdit},
    {IDC_STATIC, ControlKind::Static, L"The operator's figure (MB):", 14, 162, 130, 8, kLabel},
    {IDC_SET_OPERATOR_FIGURE, ControlKind::Edit, L"", 150, 160, 66, 13, kEdit},
    {IDC_STATIC, ControlKind::Static, L"At a limit:", 14, 178, 40, 8, kLabel},
    {IDC_SET_ACTION, ControlKind::ComboBox, L"", 60, 176, 156, 40, kDropList, kActions},
    {IDC_SET_START_PERIOD, ControlKind::PushButton, L"Start the period now", 14, 194, 100, 14, kButton},
    {IDOK, ControlKind::DefPushButton, L"OK", 118, 221, 50, 14, kButton},
    {IDCANCEL, ControlKind::PushButton, L"Cancel", 174, 221, 50, 14, kButton},
};

}  // namespace

// Without WS_VISIBLE, which the main window has, the template alone doesn't put the window on
// screen; whoever creates it has to show it.
mfc::DialogTemplate SettingsDialogTemplate() {
    return {IDD_SETTINGS,
            L"Settings",
            230,
            242,
            kShellDlgFace,
            kShellDlgPoints,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | kDialogFont,
            0,
            kSettingsControls};
}

}  // namespace tovisk::res
