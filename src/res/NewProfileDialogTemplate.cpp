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

constexpr int kCaptionX = 7;
constexpr int kCaptionWidth = 58;
constexpr int kFieldX = 68;
constexpr int kFieldWidth = 161;

constexpr mfc::ControlTemplate kControls[] = {
    {IDC_STATIC, ControlKind::Static, L"Country:", kCaptionX, 9, kCaptionWidth, 8, kLabel},
    {IDC_NP_COUNTRY, ControlKind::ComboBox, L"", kFieldX, 7, kFieldWidth, 120, kDropList | WS_VSCROLL},
    {IDC_STATIC, ControlKind::Static, L"Provider:", kCaptionX, 26, kCaptionWidth, 8, kLabel},
    {IDC_NP_PROVIDER, ControlKind::ComboBox, L"", kFieldX, 24, kFieldWidth, 120, kDropList | WS_VSCROLL},
    {IDC_STATIC, ControlKind::Static, L"Plan:", kCaptionX, 43, kCaptionWidth, 8, kLabel},
    {IDC_NP_PLAN, ControlKind::ComboBox, L"", kFieldX, 41, kFieldWidth, 120, kDropList | WS_VSCROLL},
    {IDC_STATIC, ControlKind::Static, L"Access point:", kCaptionX, 61, kCaptionWidth, 8, kLabel},
    {IDC_NP_APN, ControlKind::Edit, L"", kFieldX, 59, kFieldWidth, 13, kEdit},
    {IDC_STATIC, ControlKind::Static, L"User name:", kCaptionX, 77, kCaptionWidth, 8, kLabel},
    {IDC_NP_USER, ControlKind::Edit, L"", kFieldX, 75, kFieldWidth, 13, kEdit},
    {IDC_STATIC, ControlKind::Static, L"Password:", kCaptionX, 93, kCaptionWidth, 8, kLabel},
    {IDC_NP_PASSWORD, ControlKind::Edit, L"", kFieldX, 91, kFieldWidth, 13, kEdit | ES_PASSWORD},
    {IDC_STATIC, ControlKind::Static, L"Profile name:", kCaptionX, 111, kCaptionWidth, 8, kLabel},
    {IDC_NP_NAME, ControlKind::Edit, L"", kFieldX, 109, kFieldWidth, 13, kEdit},
    {IDC_STATIC, ControlKind::Static, L"Modem port:", kCaptionX, 127, kCaptionWidth, 8, kLabel},
    {IDC_NP_DEVICE, ControlKind::Edit, L"", kFieldX, 125, kFieldWidth, 13, kEdit},
    {IDC_NP_NOTE, ControlKind::Static, L"", kCaptionX, 142, 222, 26, kLabel},
    {IDC_NP_REMOVE, ControlKind::PushButton, L"Remove", kCaptionX, 172, 50, 14, kButton},
    {IDOK, ControlKind::DefPushButton, L"Write Profile", 125, 172, 56, 14, kButton},
    {IDCANCEL, ControlKind::PushButton, L"Cancel", 185, 172, 44, 14, kButton},
};

}  // namespace

mfc::DialogTemplate NewProfileDialogTemplate() {
    return {IDD_NEW_PROFILE,
            L"New Profile",
            236,
            193,
            kShellDlgFace,
            kShellDlgPoints,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | kDialogFont,
            0,
            kControls};
}

}  // namespace tovisk::res
