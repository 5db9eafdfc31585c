// Dialog 102, the main window: the status area at the top, then the groups "Details", "Login" and
// "Modem Info". Each group box comes before the controls it frames, so they are stacked above it.
#include "res/ResourceParts.h"
#include "res/TemplateStyles.h"
#include "res/resource.h"

namespace tovisk::res {
namespace {

using mfc::ControlKind;

constexpr const wchar_t* kModes[] = {L"2G Only", L"2G Preferred", L"3G Only", L"3G Preferred", L"Any"};
constexpr const wchar_t* kBands[] = {L"GSM(850MHz)",  L"EGSM(900MHz)",   L"PGSM(900MHz)", L"DCS(1800MHz)",
                                     L"PCS(1900MHz)", L"WCDMA(2100MHz)", L"Any"};

constexpr DWORD kProfileList = kDropList | CBS_SORT | WS_VSCROLL;
// The layout toggle is never shown; the window keeps the full layout.
constexpr DWORD kHiddenButton = WS_TABSTOP;

constexpr mfc::ControlTemplate kMainControls[] = {
    {IDC_OPERATOR_CAPTION, ControlKind::Static, L"Operator:", 9, 4, 33, 8, kLabel},
    {IDC_OPERATOR, ControlKind::Static, L"NA", 9, 16, 88, 18, kLabel},
    {IDC_DOWNLOAD_CAPTION, ControlKind::Static, L"Download", 103, 4, 48, 8, kLabel},
    {IDC_UPLOAD_CAPTION, ControlKind::Static, L"Upload", 167, 4, 41, 8, kLabel},
    {IDC_DOWNLOAD_RATE, ControlKind::Static, L"0", 101, 16, 50, 18, kLabel},
    {IDC_UPLOAD_RATE, ControlKind::Static, L"0", 162, 16, 46, 18, kLabel},
    {IDC_DOWNLOAD_UNIT, ControlKind::Static, L"kb/s", 135, 34, 14, 8, kLabel},
    {IDC_UPLOAD_UNIT, ControlKind::Static, L"kb/s", 194, 34, 14, 8, kRightLabel},
    {IDC_DURATION_CAPTION, ControlKind::Static, L"Duration:", 9, 34, 38, 8, kLabel},
    {IDC_DURATION, ControlKind::Static, L"00:00:00", 51, 34, 40, 8, kLabel},
    {IDC_STATE, ControlKind::Static, L"Disconnected", 9, 46, 61, 8, kLabel},
    {IDC_NETWORK_TYPE, ControlKind::Static, L"UMTS", 84, 46, 30, 8, kLabel},
    // Wide enough for "No Signal" and "Very Poor" on one line, short of the percentage.
    {IDC_SIGNAL_QUALITY, ControlKind::Static, L"Fair", 124, 46, 45, 8, kLabel},
    {IDC_SIGNAL_PERCENT, ControlKind::Static, L"0%", 185, 46, 23, 8, kRightLabel},
    {IDC_LAYOUT, ControlKind::PushButton, L"?", 199, 57, 9, 6, kHiddenButton},

    {IDC_STATIC, ControlKind::GroupBox, L"Details", 2, 59, 212, 62, kGroupBox},
    {IDC_DOWNLOADED_CAPTION, ControlKind::Static, L"Downloaded:", 9, 73, 46, 8, kLabel},
    // The totals reach as far as the Connect button, so "5120.00 MB" keeps its unit on its one line.
    {IDC_DOWNLOADED, ControlKind::Static, L"0 KB", 68, 73, 64, 8, kLabel},
    {IDC_UPLOADED_CAPTION, ControlKind::Static, L"Uploaded:", 9, 85, 34, 8, kLabel},
    {IDC_UPLOADED, ControlKind::Static, L"0 KB", 68, 85, 64, 8, kLabel},
    {IDC_CONNECT, ControlKind::PushButton, L"Connect", 136, 73, 72, 20, kButton},
    {IDC_PROFILE_CAPTION, ControlKind::Static, L"Profile:", 9, 97, 24, 8, kLabel},
    {IDC_PROFILE, ControlKind::ComboBox, L"", 68, 97, 140, 30, kProfileList},

    {IDC_LOGIN_GROUP, ControlKind::GroupBox, L"Login", 2, 124, 212, 77, kGroupBox},
    {IDC_USER_NAME_CAPTION, ControlKind::Static, L"User Name:", 8, 138, 38, 8, kLabel},
    {IDC_USER_NAME, ControlKind::Edit, L"", 8, 148, 109, 14, kEdit},
    {IDC_PASSWORD_CAPTION, ControlKind::Static, L"Password:", 120, 138, 34, 8, kLabel},
    {IDC_PASSWORD, ControlKind::Edit, L"", 120, 148, 87, 14, kEdit | ES_PASSWORD},
    {IDC_MODE_CAPTION, ControlKind::Static, L"Mode:", 8, 169, 21, 8, kLabel},
    {IDC_MODE, ControlKind::ComboBox, L"", 35, 167, 59, 30, kDropList, kModes},
    {IDC_BAND, ControlKind::ComboBox, L"", 100, 167, 59, 30, kDropList, kBands},
    {IDC_APPLY_NETWORK, ControlKind::PushButton, L"Apply", 162, 167, 45, 15, kButton},
    {IDC_APN_CAPTION, ControlKind::Static, L"APN:", 8, 184, 17, 8, kLabel},
    {IDC_APN, ControlKind::Edit, L"", 35, 183, 123, 14, kEdit},
    {IDC_APPLY_APN, ControlKind::PushButton, L"Apply", 162, 183, 45, 15, kButton},

    {IDC_STATIC, ControlKind::GroupBox, L"Modem Info", 2, 206, 212, 67, kGroupBox},
    {IDC_PORT_CAPTION, ControlKind::Static, L"Port:", 9, 220, 17, 8, kLabel},
    {IDC_PORT, ControlKind::Static, L"NA", 67, 219, 47, 8, kLabel},
    {IDC_MANUFACTURER_CAPTION, ControlKind::Static, L"Manufacturer:", 9, 233, 47, 8, kLabel},
    {IDC_MANUFACTURER, ControlKind::Static, L"NA", 67, 232, 54, 8, kLabel},
    {IDC_MODEL_CAPTION, ControlKind::Static, L"Model:", 9, 245, 22, 8, kLabel},
    {IDC_MODEL, ControlKind::Static, L"NA", 67, 244, 81, 8, kLabel},
    {IDC_FIRMWARE_CAPTION, ControlKind::Static, L"Firmware:", 9, 257, 33, 8, kLabel},
    {IDC_FIRMWARE, ControlKind::Static, L"NA", 67, 258, 64, 8, kLabel},
    {IDC_IMEI_CAPTION, ControlKind::Static, L"IMEI:", 189, 220, 18, 8, kLabel},
    {IDC_IMEI, ControlKind::Static, L"NA", 138, 233, 69, 8, kRightLabel},
    {IDC_HARDWARE_CAPTION, ControlKind::Static, L"Hardware:", 169, 245, 35, 8, kLabel},
    {IDC_HARDWARE, ControlKind::Static, L"NA", 138, 258, 69, 8, kRightLabel},
};

}  // namespace

// No system menu, so no close, minimise or maximise box: the tray menu closes the window. As a
// tool window it has no taskbar entry.
mfc::DialogTemplate MainDialogTemplate() {
    return {IDD_MYTOVISK_DIALOG,
            L"Tovisk",
            216,
            275,
            kShellDlgFace,
            kShellDlgPoints,
            WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | kDialogFont,
            WS_EX_TOOLWINDOW,
            kMainControls};
}

}  // namespace tovisk::res
