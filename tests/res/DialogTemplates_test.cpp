/*
 * Compares the dialog templates in the program's resource module with expected values written out
 * in tables here. ExpectControls takes a dialog number and a table, fetches the dialog and then
 * looks up the control for each row to compare kind, text, rectangle, styles and list entries. A
 * further table holds caption, size and styles of the dialogs themselves. Counts are compared too,
 * so a new dialog, or a new control in a dialog with a control table, fails until it gets a row.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "res/resource.h"
#include "support/ResourceLookup.h"
#include "win32/Messages.h"

namespace {

using tovisk::mfc::ControlKind;
using tovisk::mfc::ControlTemplate;
using tovisk::mfc::DialogTemplate;

// One control as the window's description gives it. `styles` holds the styles it names, compared
// exactly within the bits that matter for the control's kind (see StyleMask).
struct ControlRow {
    int id;
    ControlKind kind;
    const wchar_t* text;
    // Position and size as the template stores them, in dialog units and not in pixels.
    short x, y, cx, cy;
    DWORD styles;
    // An empty list is compared as well, so a combo box without entries here, such as IDC_PROFILE,
    // must have none in its template.
    std::vector<std::wstring> items = {};
};

// A row without this bit demands a hidden control, as for IDC_LAYOUT with its 0: WS_VISIBLE is in
// every mask, so a visible control would not match.
constexpr DWORD V = WS_VISIBLE;
constexpr DWORD kDropList = V | CBS_DROPDOWNLIST;
constexpr DWORD kEdit = V | ES_AUTOHSCROLL;
constexpr DWORD kPicker = V | WS_TABSTOP | DTS_LONGDATEFORMAT | DTS_RIGHTALIGN;

// Selects the style bits that count for a kind of control. Only the template's side is masked, not
// the row's: a template bit outside the mask goes unnoticed, while a row that names such a bit can
// never match. A style newly named in a row therefore has to be added here too.
DWORD StyleMask(ControlKind kind) {
    switch (kind) {
        case ControlKind::Static:
            // SS_LEFT is 0 and has no bit to test, so a left-aligned text is recognised by the
            // absence of the other two alignments.
            return WS_VISIBLE | SS_CENTER | SS_RIGHT;
        case ControlKind::Edit:
            // With ES_PASSWORD in the mask, the user name and APN fields are also shown not to
            // hide their text.
            return WS_VISIBLE | ES_PASSWORD | ES_AUTOHSCROLL;
        case ControlKind::ComboBox:
            // CBS_DROPDOWNLIST is 3, the bits of CBS_SIMPLE (1) and CBS_DROPDOWN (2) together, so
            // this mask tells all three combo box types apart.
            return WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL;
        case ControlKind::DateTimePicker:
            return WS_VISIBLE | WS_TABSTOP | DTS_LONGDATEFORMAT | DTS_RIGHTALIGN;
        case ControlKind::ListView:
            return WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT;
        // Buttons and group boxes are checked for visibility alone; whether a button is the
        // default one is already told by its kind.
        default:
            return WS_VISIBLE;
    }
}

// Styles are compared as hexadecimal text so that a failure prints values that can be read bit by
// bit: WS_VISIBLE comes out as 0x10000000.
std::string Hex(DWORD style) {
    std::ostringstream text;
    text << "0x" << std::hex << style;
    return text.str();
}

// The order counts here and in kBands: the entries are compared one by one, and neither combo box
// has CBS_SORT.
const std::vector<std::wstring> kModes = {L"2G Only", L"2G Preferred", L"3G Only", L"3G Preferred", L"Any"};
const std::vector<std::wstring> kBands = {L"GSM(850MHz)",  L"EGSM(900MHz)", L"PGSM(900MHz)",
                                          L"DCS(1800MHz)", L"PCS(1900MHz)", L"WCDMA(2100MHz)",
                                          L"Any"};

// The order of the rows has no effect, since each control is searched for by its number, or by its
// caption for the group boxes that share IDC_STATIC. A combo box's height includes its dropped
// list, which is why IDC_PROFILE reaches 97 + 30 = 127, past the top of the Login group at 124.
const std::vector<ControlRow> kMainWindow = {
    // Top area
    {IDC_OPERATOR_CAPTION, ControlKind::Static, L"Operator:", 9, 4, 33, 8, V},
    {IDC_OPERATOR, ControlKind::Static, L"NA", 9, 16, 88, 18, V},
    {IDC_DOWNLOAD_CAPTION, ControlKind::Static, L"Download", 103, 4, 48, 8, V},
    {IDC_UPLOAD_CAPTION, ControlKind::Static, L"Upload", 167, 4, 41, 8, V},
    {IDC_DOWNLOAD_RATE, ControlKind::Static, L"0", 101, 16, 50, 18, V},
    {IDC_UPLOAD_RATE, ControlKind::Static, L"0", 162, 16, 46, 18, V},
    {IDC_DOWNLOAD_UNIT, ControlKind::Static, L"kb/s", 135, 34, 14, 8, V},
    {IDC_UPLOAD_UNIT, ControlKind::Static, L"kb/s", 194, 34, 14, 8, V | SS_RIGHT},
    {IDC_DURATION_CAPTION, ControlKind::Static, L"Duration:", 9, 34, 38, 8, V},
    {IDC_DURATION, ControlKind::Static, L"00:00:00", 51, 34, 40, 8, V},
    {IDC_STATE, ControlKind::Static, L"Disconnected", 9, 46, 61, 8, V},
    {IDC_NETWORK_TYPE, ControlKind::Static, L"UMTS", 84, 46, 30, 8, V},
    {IDC_SIGNAL_QUALITY, ControlKind::Static, L"Fair", 124, 46, 45, 8, V},
    {IDC_SIGNAL_PERCENT, ControlKind::Static, L"0%", 185, 46, 23, 8, V | SS_RIGHT},
    {IDC_LAYOUT, ControlKind::PushButton, L"?", 199, 57, 9, 6, 0},
    // Details
    {IDC_STATIC, ControlKind::GroupBox, L"Details", 2, 59, 212, 62, V},
    {IDC_DOWNLOADED_CAPTION, ControlKind::Static, L"Downloaded:", 9, 73, 46, 8, V},
    {IDC_DOWNLOADED, ControlKind::Static, L"0 KB", 68, 73, 64, 8, V},
    {IDC_UPLOADED_CAPTION, ControlKind::Static, L"Uploaded:", 9, 85, 34, 8, V},
    {IDC_UPLOADED, ControlKind::Static, L"0 KB", 68, 85, 64, 8, V},
    {IDC_CONNECT, ControlKind::PushButton, L"Connect", 136, 73, 72, 20, V},
    {IDC_PROFILE_CAPTION, ControlKind::Static, L"Profile:", 9, 97, 24, 8, V},
    {IDC_PROFILE, ControlKind::ComboBox, L"", 68, 97, 140, 30, kDropList | CBS_SORT | WS_VSCROLL},
    // Login
    {IDC_LOGIN_GROUP, ControlKind::GroupBox, L"Login", 2, 124, 212, 77, V},
    {IDC_USER_NAME_CAPTION, ControlKind::Static, L"User Name:", 8, 138, 38, 8, V},
    {IDC_USER_NAME, ControlKind::Edit, L"", 8, 148, 109, 14, kEdit},
    {IDC_PASSWORD_CAPTION, ControlKind::Static, L"Password:", 120, 138, 34, 8, V},
    {IDC_PASSWORD, ControlKind::Edit, L"", 120, 148, 87, 14, kEdit | ES_PASSWORD},
    {IDC_MODE_CAPTION, ControlKind::Static, L"Mode:", 8, 169, 21, 8, V},
    {IDC_MODE, ControlKind::ComboBox, L"", 35, 167, 59, 30, kDropList, kModes},
    {IDC_BAND, ControlKind::ComboBox, L"", 100, 167, 59, 30, kDropList, kBands},
    {IDC_APPLY_NETWORK, ControlKind::PushButton, L"Apply", 162, 167, 45, 15, V},
    {IDC_APN_CAPTION, ControlKind::Static, L"APN:", 8, 184, 17, 8, V},
    {IDC_APN, ControlKind::Edit, L"", 35, 183, 123, 14, kEdit},
    {IDC_APPLY_APN, ControlKind::PushButton, L"Apply", 162, 183, 45, 15, V},
    // Modem Info
    {IDC_STATIC, ControlKind::GroupBox, L"Modem Info", 2, 206, 212, 67, V},
    {IDC_PORT_CAPTION, ControlKind::Static, L"Port:", 9, 220, 17, 8, V},
    {IDC_PORT, ControlKind::Static, L"NA", 67, 219, 47, 8, V},
    {IDC_MANUFACTURER_CAPTION, ControlKind::Static, L"Manufacturer:", 9, 233, 47, 8, V},
    {IDC_MANUFACTURER, ControlKind::Static, L"NA", 67, 232, 54, 8, V},
    {IDC_MODEL_CAPTION, ControlKind::Static, L"Model:", 9, 245, 22, 8, V},
    {IDC_MODEL, ControlKind::Static, L"NA", 67, 244, 81, 8, V},
    {IDC_FIRMWARE_CAPTION, ControlKind::Static, L"Firmware:", 9, 257, 33, 8, V},
    {IDC_FIRMWARE, ControlKind::Static, L"NA", 67, 258, 64, 8, V},
    {IDC_IMEI_CAPTION, ControlKind::Static, L"IMEI:", 189, 220, 18, 8, V},
    {IDC_IMEI, ControlKind::Static, L"NA", 138, 233, 69, 8, V | SS_RIGHT},
    {IDC_HARDWARE_CAPTION, ControlKind::Static, L"Hardware:", 169, 245, 35, 8, V},
    {IDC_HARDWARE, ControlKind::Static, L"NA", 138, 258, 69, 8, V | SS_RIGHT},
};

// The dialog has two columns, from 14 to 149 and from 167 to 302. The list spans both (14 + 288 =
// 302) and the OK button ends at the same edge (252 + 50 = 302), so a change of one edge affects
// the others.
const std::vector<ControlRow> kHistoryDialog = {
    {IDOK, ControlKind::DefPushButton, L"OK", 252, 193, 50, 14, V},
    {IDC_FROM_DATE, ControlKind::DateTimePicker, L"", 14, 14, 135, 15, kPicker},
    {IDC_TO_DATE, ControlKind::DateTimePicker, L"", 167, 14, 135, 15, kPicker},
    {IDC_HISTORY_LIST, ControlKind::ListView, L"", 14, 51, 288, 136, V | WS_BORDER | WS_TABSTOP | LVS_REPORT},
    {IDC_TOTAL_DOWNLOADED, ControlKind::Static, L"Total Downloaded : 0", 14, 36, 135, 8, V},
    {IDC_TOTAL_UPLOADED, ControlKind::Static, L"Total Uploaded : 0", 167, 36, 135, 8, V},
};

// The rectangle has the same 143 by 60 as the dialog's row in kDialogs, which is what makes the
// graph fill the window.
const std::vector<ControlRow> kTrafficWindow = {
    {IDC_TRAFFIC_GRAPH, ControlKind::Static, L"", 0, 0, 143, 60, V},
};

// A missing dialog throws, which gtest reports as a failure of the running test, so callers can
// use the reference without a null check. ASSERT_NE would not compile here, as it needs a function
// returning void.
const DialogTemplate& Dialog(int id) {
    const DialogTemplate* dialog = FindResource(ToviskResources()->dialogs, id);
    if (dialog == nullptr) {
        throw std::runtime_error("no dialog " + std::to_string(id));
    }
    return *dialog;
}

// Controls nobody addresses share one number, so those are told apart by their text.
const ControlTemplate* FindControl(const DialogTemplate& dialog, const ControlRow& row) {
    for (const ControlTemplate& control : dialog.controls) {
        // The text decides only for IDC_STATIC. A numbered control with a wrong text is still
        // found, and the text comparison in ExpectControls reports it; a group box with a changed
        // caption is not found at all.
        if (control.id == row.id && (row.id != IDC_STATIC || std::wstring(control.text) == row.text)) {
            return &control;
        }
    }
    return nullptr;
}

void ExpectControls(int dialogId, const std::vector<ControlRow>& rows) {
    const DialogTemplate& dialog = Dialog(dialogId);
    // A wrong count does not end the function, so the loop can still name the row that has no
    // control.
    EXPECT_EQ(dialog.controls.size(), rows.size()) << "dialog " << dialogId << " holds controls not listed";
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "dialog " << dialogId << ", control " << row.id << " \""
                                        << std::wstring(row.text) << "\"");
        const ControlTemplate* control = FindControl(dialog, row);
        // This leaves the function, because the lines below dereference the pointer; the rows
        // after a missing control are then not checked.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->kind, row.kind);
        EXPECT_EQ(std::wstring(control->text), row.text);
        // Comparing the four numbers as one list prints the whole rectangle when any of them
        // differs.
        EXPECT_EQ((std::vector<short>{control->x, control->y, control->cx, control->cy}),
                  (std::vector<short>{row.x, row.y, row.cx, row.cy}));
        EXPECT_EQ(Hex(control->style & StyleMask(row.kind)), Hex(row.styles));
        EXPECT_EQ(std::vector<std::wstring>(control->items.begin(), control->items.end()), row.items);
    }
}

TEST(DialogTemplates, MainWindowHoldsEveryControlAsDescribed) {
    ExpectControls(IDD_MYTOVISK_DIALOG, kMainWindow);
}

TEST(DialogTemplates, HistoryDialogHoldsEveryControlAsDescribed) {
    ExpectControls(IDD_HISTORY, kHistoryDialog);
}

TEST(DialogTemplates, TrafficWindowIsOneControlOverTheWholeClientArea) {
    ExpectControls(IDD_TRAFFIC, kTrafficWindow);
    // WS_GROUP is not in the mask for Static, so ExpectControls cannot notice it and it needs a
    // check of its own.
    EXPECT_TRUE(Dialog(IDD_TRAFFIC).controls[0].style & WS_GROUP);
}

TEST(DialogTemplates, AboutBoxShowsTheIconTheVersionAndOk) {
    // This dialog has no control table: the version text, the icon and the button are each
    // searched for, so other controls and any positions are accepted.
    const DialogTemplate& about = Dialog(IDD_ABOUTBOX);
    std::vector<std::wstring> texts;
    for (const ControlTemplate& control : about.controls) {
        texts.emplace_back(control.text);
    }
    EXPECT_THAT(texts, testing::Contains(L"Tovisk, Version 1.0.0.1"));
    const auto icon = std::find_if(about.controls.begin(), about.controls.end(),
                                   [](const ControlTemplate& c) { return c.kind == ControlKind::Icon; });
    // The iterator is dereferenced next, which is not allowed for end().
    ASSERT_NE(icon, about.controls.end());
    EXPECT_EQ(icon->iconId, IDR_MAINFRAME);
    const auto ok = std::find_if(about.controls.begin(), about.controls.end(),
                                 [](const ControlTemplate& c) { return c.id == IDOK; });
    ASSERT_NE(ok, about.controls.end());
    EXPECT_EQ(ok->kind, ControlKind::DefPushButton);
    EXPECT_EQ(std::wstring(ok->text), L"OK");
}

// Every control fits inside its dialog, so none is cut off when the framework lays it out.
TEST(DialogTemplates, EveryControlLiesInsideItsDialog) {
    // Walks the module's own list and not the tables above, so dialogs without control rows, such
    // as IDD_SETTINGS, are covered as well. Touching the edge is allowed: the traffic graph ends
    // at 0 + 143 = 143, exactly the dialog's width.
    for (const DialogTemplate& dialog : ToviskResources()->dialogs) {
        for (const ControlTemplate& control : dialog.controls) {
            EXPECT_TRUE(control.x >= 0 && control.y >= 0 && control.x + control.cx <= dialog.cx &&
                        control.y + control.cy <= dialog.cy)
                << "dialog " << dialog.id << ", control " << control.id << " \"" << std::wstring(control.text)
                << "\"";
        }
    }
}

struct DialogRow {
    int id;
    const wchar_t* caption;
    short cx, cy;
    // Compared in full, with no mask, so an extra bit fails just like a missing one.
    DWORD style, exStyle;
};

// A width of 0 means that the size is not compared. Among these rows only the main window has
// WS_VISIBLE and only the traffic window lacks WS_POPUP. DS_SETFONT with DS_FIXEDSYS is the pair
// Windows calls DS_SHELLFONT, which goes with the MS Shell Dlg face checked below.
const DialogRow kDialogs[] = {
    {IDD_ABOUTBOX, L"About Tovisk", 0, 0,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS, 0},
    {IDD_MYTOVISK_DIALOG, L"Tovisk", 216, 275,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS, WS_EX_TOOLWINDOW},
    {IDD_TRAFFIC, L"Traffic", 143, 60, WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT | DS_FIXEDSYS,
     WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST},
    {IDD_HISTORY, L"History", 316, 214,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS, 0},
    {IDD_SIM_PIN, L"SIM PIN", 186, 84,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS, 0},
    {IDD_MESSAGES, L"Messages", 440, 249,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS, 0},
    {IDD_USSD, L"USSD", 261, 166,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS, 0},
    {IDD_NEW_PROFILE, L"New Profile", 236, 193,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS, 0},
    {IDD_USAGE, L"Usage", 310, 254,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS, 0},
    {IDD_SETTINGS, L"Settings", 230, 242,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS, 0},
};

TEST(DialogTemplates, CaptionSizeFontAndStylesOfEachDialog) {
    // The count finds a dialog that has no row; a row that has no dialog makes Dialog() throw,
    // which ends the test.
    EXPECT_EQ(ToviskResources()->dialogs.size(), std::size(kDialogs));
    for (const DialogRow& row : kDialogs) {
        SCOPED_TRACE(testing::Message() << "dialog " << row.id);
        const DialogTemplate& dialog = Dialog(row.id);
        EXPECT_EQ(std::wstring(dialog.caption), row.caption);
        if (row.cx != 0) {  // the About box's size is its own
            EXPECT_EQ(dialog.cx, row.cx);
            EXPECT_EQ(dialog.cy, row.cy);
        }
        // Dialog units are derived from the font, so another face or point size would change the
        // size of every control on screen while the numbers in the tables still matched.
        EXPECT_EQ(std::wstring(dialog.fontFace), L"MS Shell Dlg");
        EXPECT_EQ(dialog.fontPoints, 8);
        EXPECT_EQ(Hex(dialog.style), Hex(row.style));
        EXPECT_EQ(Hex(dialog.exStyle), Hex(row.exStyle));
    }
}

}  // namespace
