// Dialog 160, the SIM card's PIN: what is asked, a line for a PIN that was wrong or refused, the
// attempts left, the PIN's field (never shown), OK and Cancel.
#include "res/ResourceParts.h"
#include "res/TemplateStyles.h"
#include "res/resource.h"
#include "win32/Messages.h"

namespace tovisk::res {
namespace {

using mfc::ControlKind;

constexpr mfc::ControlTemplate kControls[] = {
    {IDC_STATIC, ControlKind::Static, L"The SIM card wants its PIN.", 7, 7, 172, 8, kLabel},
    {IDC_PIN_NOTE, ControlKind::Static, L"", 7, 19, 172, 8, kLabel},
    {IDC_PIN_ATTEMPTS, ControlKind::Static, L"", 7, 31, 172, 8, kLabel},
    {IDC_PIN, ControlKind::Edit, L"", 7, 43, 172, 14, kEdit | ES_PASSWORD},
    {IDOK, ControlKind::DefPushButton, L"OK", 75, 63, 50, 14, kButton},
    {IDCANCEL, ControlKind::PushButton, L"Cancel", 129, 63, 50, 14, kButton},
};

}  // namespace

mfc::DialogTemplate SimPinDialogTemplate() {
    return {IDD_SIM_PIN,
            L"SIM PIN",
            186,
            84,
            kShellDlgFace,
            kShellDlgPoints,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | kDialogFont,
            0,
            kControls};
}

}  // namespace tovisk::res
