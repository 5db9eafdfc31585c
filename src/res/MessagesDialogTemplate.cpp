// Dialog 190, Messages: the list of the stores' messages, a notice line, Delete, and the new
// message pane (recipient, service centre, text, Send), Close.
#include "res/ResourceParts.h"
#include "res/TemplateStyles.h"
#include "res/resource.h"
#include "win32/Messages.h"

namespace tovisk::res {
namespace {

using mfc::ControlKind;

// In a Win32 dialog the order of this table is also the tab order, so a new field belongs at its
// place in the sequence, and the group box must stay ahead of the fields it frames. Rows end at
// 433 (383 + 50 for Delete and Close), which leaves 7 of the width of 440. The captions share
// IDC_STATIC, so code can't look one up by its number.
constexpr mfc::ControlTemplate kMessagesControls[] = {
    {IDC_SMS_LIST, ControlKind::ListView, L"", 7, 7, 426, 130, WS_VISIBLE | WS_BORDER | WS_TABSTOP},
    {IDC_SMS_NOTICE, ControlKind::Static, L"", 7, 141, 360, 16, kLabel},
    {IDC_SMS_DELETE, ControlKind::PushButton, L"Delete", 383, 141, 50, 14, kButton},
    {IDC_STATIC, ControlKind::GroupBox, L"New message", 7, 160, 426, 62, kGroupBox},
    {IDC_STATIC, ControlKind::Static, L"To:", 14, 175, 30, 8, kLabel},
    {IDC_SMS_TO, ControlKind::Edit, L"", 48, 173, 110, 14, kEdit},
    {IDC_STATIC, ControlKind::Static, L"Service centre:", 170, 175, 56, 8, kLabel},
    {IDC_SMS_CENTRE, ControlKind::Edit, L"", 228, 173, 110, 14, kEdit},
    {IDC_STATIC, ControlKind::Static, L"Text:", 14, 197, 30, 8, kLabel},
    {IDC_SMS_TEXT, ControlKind::Edit, L"", 48, 195, 320, 14, kEdit},
    {IDC_SMS_SEND, ControlKind::PushButton, L"Send", 376, 195, 50, 14, kButton},
    {IDCANCEL, ControlKind::PushButton, L"Close", 383, 228, 50, 14, kButton},
};

}  // namespace

// The control table has static storage, so a template that refers to it stays valid after the
// return.
mfc::DialogTemplate MessagesDialogTemplate() {
    return {IDD_MESSAGES,
            L"Messages",
            440,
            249,
            kShellDlgFace,
            kShellDlgPoints,
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | kDialogFont,
            0,
            kMessagesControls};
}

}  // namespace tovisk::res
