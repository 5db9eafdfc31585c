// Dialog 100, the About box: the application icon, name and version, one line on what it is, OK.
#include "res/ResourceParts.h"
#include "res/TemplateStyles.h"
#include "res/resource.h"
#include "win32/Messages.h"

namespace tovisk::res {
namespace {

using mfc::ControlKind;

constexpr mfc::ControlTemplate kAboutControls[] = {
    {IDC_STATIC, ControlKind::Icon, L"", 14, 14, 21, 20, WS_VISIBLE, {}, IDR_MAINFRAME},
    {IDC_STATIC, ControlKind::Static, L"Tovisk, Version 1.0.0.1", 42, 14, 140, 8, kLabel},
    {IDC_STATIC, ControlKind::Static, L"A dial-up manager for USB modems", 42, 26, 140, 8, kLabel},
    {IDOK, ControlKind::DefPushButton, L"OK", 133, 41, 50, 14, kButton},
};

}  // namespace

mfc::DialogTemplate AboutDialogTemplate() {
    return {IDD_ABOUTBOX,
            L"About Tovisk",
            190,
            62,
            kShellDlgFace,
            kShellDlgPoints,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | kDialogFont,
            0,
            kAboutControls};
}

}  // namespace tovisk::res
