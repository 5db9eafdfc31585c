// Dialog 170, a new dial-up profile: country, provider and plan from the providers' database, the
// plan's access point, user name and password, the profile's name and the stick's modem port, a
// line that says what was found or why not, and Remove, Write Profile and Cancel.
#include "res/ResourceParts.h"
#include "res/TemplateStyles.h"
#include "res/resource.h"
#include "win32/Messages.h"

namespace tovisk::res {
namespace {

using mfc::ControlKind;

// The columns fit the width of 236: captions run from 7 to 65, fields from 68 to 229, and 7 is
// left at the right, as at the left. If one of these changes, the note (7 + 222) and Cancel (185 +
// 44), which also end at 229, have to follow by hand.
constexpr int kProfileCaptionX = 7;
constexpr int kProfileCaptionWidth = 58;
constexpr int kProfileFieldX = 68;
constexpr int kProfileFieldWidth = 161;

// The three lists start empty and are filled at run time. Without CBS_SORT, unlike the main
// window's profile list, entries that are appended keep the order they were added in. The height
// of 120 includes the dropped list, which is why it may exceed the 17 between rows. Each caption
// sits 2 below the top of its field, to line up with the text in it. The note's 26 holds three
// lines of 8, and it ends at 168, just above the buttons at 172.
constexpr mfc::ControlTemplate kNewProfileControls[] = {
    {IDC_STATIC, ControlKind::Static, L"Country:", kProfileCaptionX, 9, kProfileCaptionWidth, 8, kLabel},
    {IDC_NP_COUNTRY, ControlKind::ComboBox, L"", kProfileFieldX, 7, kProfileFieldWidth, 120,
     kDropList | WS_VSCROLL},
    {IDC_STATIC, ControlKind::Static, L"Provider:", kProfileCaptionX, 26, kProfileCaptionWidth, 8, kLabel},
    {IDC_NP_PROVIDER, ControlKind::ComboBox, L"", kProfileFieldX, 24, kProfileFieldWidth, 120,
     kDropList | WS_VSCROLL},
    {IDC_STATIC, ControlKind::Static, L"Plan:", kProfileCaptionX, 43, kProfileCaptionWidth, 8, kLabel},
    {IDC_NP_PLAN, ControlKind::ComboBox, L"", kProfileFieldX, 41, kProfileFieldWidth, 120,
     kDropList | WS_VSCROLL},
    {IDC_STATIC, ControlKind::Static, L"Access point:", kProfileCaptionX, 61, kProfileCaptionWidth, 8,
     kLabel},
    {IDC_NP_APN, ControlKind::Edit, L"", kProfileFieldX, 59, kProfileFieldWidth, 13, kEdit},
    {IDC_STATIC, ControlKind::Static, L"User name:", kProfileCaptionX, 77, kProfileCaptionWidth, 8, kLabel},
    {IDC_NP_USER, ControlKind::Edit, L"", kProfileFieldX, 75, kProfileFieldWidth, 13, kEdit},
    {IDC_STATIC, ControlKind::Static, L"Password:", kProfileCaptionX, 93, kProfileCaptionWidth, 8, kLabel},
    {IDC_NP_PASSWORD, ControlKind::Edit, L"", kProfileFieldX, 91, kProfileFieldWidth, 13,
     kEdit | ES_PASSWORD},
    {IDC_STATIC, ControlKind::Static, L"Profile name:", kProfileCaptionX, 111, kProfileCaptionWidth, 8,
     kLabel},
    {IDC_NP_NAME, ControlKind::Edit, L"", kProfileFieldX, 109, kProfileFieldWidth, 13, kEdit},
    {IDC_STATIC, ControlKind::Static, L"Modem port:", kProfileCaptionX, 127, kProfileCaptionWidth, 8, kLabel},
    {IDC_NP_DEVICE, ControlKind::Edit, L"", kProfileFieldX, 125, kProfileFieldWidth, 13, kEdit},
    {IDC_NP_NOTE, ControlKind::Static, L"", kProfileCaptionX, 142, 222, 26, kLabel},
    {IDC_NP_REMOVE, ControlKind::PushButton, L"Remove", kProfileCaptionX, 172, 50, 14, kButton},
    {IDOK, ControlKind::DefPushButton, L"Write Profile", 125, 172, 56, 14, kButton},
    {IDCANCEL, ControlKind::PushButton, L"Cancel", 185, 172, 44, 14, kButton},
};

}  // namespace

// Writing the profile carries the standard IDOK, so it arrives as the dialog's OK command, while
// Remove has a number of its own and needs its own handler.
mfc::DialogTemplate NewProfileDialogTemplate() {
    return {IDD_NEW_PROFILE,
            L"New Profile",
            236,
            193,
            kShellDlgFace,
            kShellDlgPoints,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | kDialogFont,
            0,
            kNewProfileControls};
}

}  // namespace tovisk::res
