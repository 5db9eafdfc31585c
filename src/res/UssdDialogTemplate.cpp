// Dialog 172, USSD: the code (typed, or one of the recent ones) and Send, where the session
// stands, the network's answer, a reply and its button, ending the session, and Close.
#include "res/ResourceParts.h"
#include "res/TemplateStyles.h"
#include "res/resource.h"
#include "win32/Messages.h"

namespace tovisk::res {
namespace {

using mfc::ControlKind;

constexpr mfc::ControlTemplate kUssdControls[] = {
    {IDC_STATIC, ControlKind::Static, L"Code:", 7, 9, 26, 8, kLabel},
    {IDC_USSD_CODE, ControlKind::Edit, L"", 36, 7, 70, 14, kEdit},
    {IDC_STATIC, ControlKind::Static, L"or recent:", 112, 9, 36, 8, kLabel},
    {IDC_USSD_RECENT, ControlKind::ComboBox, L"", 150, 7, 60, 80, kDropList},
    {IDC_USSD_SEND, ControlKind::DefPushButton, L"Send", 214, 7, 40, 14, kButton},
    {IDC_USSD_STATE, ControlKind::Static, L"", 7, 27, 247, 18, kLabel},
    {IDC_USSD_ANSWER, ControlKind::Static, L"", 7, 47, 247, 70, kLabel | WS_BORDER},
    {IDC_STATIC, ControlKind::Static, L"Reply:", 7, 125, 26, 8, kLabel},
    {IDC_USSD_REPLY, ControlKind::Edit, L"", 36, 123, 120, 14, kEdit},
    {IDC_USSD_REPLY_SEND, ControlKind::PushButton, L"Reply", 160, 123, 44, 14, kButton},
    {IDC_USSD_END, ControlKind::PushButton, L"End session", 7, 145, 60, 14, kButton},
    {IDCANCEL, ControlKind::PushButton, L"Close", 204, 145, 50, 14, kButton},
};

}  // namespace

mfc::DialogTemplate UssdDialogTemplate() {
    return {IDD_USSD,
            L"USSD",
            261,
            166,
            kShellDlgFace,
            kShellDlgPoints,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | kDialogFont,
            0,
            kUssdControls};
}

}  // namespace tovisk::res
