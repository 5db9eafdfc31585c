// The main window: every control of its template, the start-up looks of its labels, its two
// layouts, its system command, its window style, and a picture of it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/Log.h"
#include "res/resource.h"
#include "support/UiTestSupport.h"
#include "ui/AboutDlg.h"
#include "ui/MyToviskDlg.h"
#include "user32/testing/FrameworkTesting.h"
#include "win32/MessageBoxRecorder.h"

namespace ui_test {
namespace {

using tovisk::mfc::ControlKind;
namespace seams = tovisk::user32::testing;

// Checks a newly started main window against tables of expected values, then against the changes
// that commands bring about. Most tests get the dialog from WithMainWindow and do their checks in
// a callback while it is open; two open it themselves, because their ModalAnswer must also deal
// with the About box on top of it. The tables overlap on the labels: kControls expects the native
// window text and the rectangle, kLooks what the label object holds and paints. The log and the
// pictures are read back after the window has ended.
class MainWindow : public UiTest {};

// Rows name their control by id, so the test reaches it through GetDlgItem and the template,
// independently of the dialog's own members.
struct ControlRow {
    int id;
    ControlKind kind;
    const wchar_t* text;  // the window text: a custom label's is emptied at start-up
    RECT pixels;          // in the client area; combo boxes are as tall as their font asks
};

// Pixels from the template's dialog units (x * 1.5, y * 1.625, each rounded).
const ControlRow kControls[] = {
    {IDC_OPERATOR_CAPTION, ControlKind::Static, L"", {14, 7, 64, 20}},
    {IDC_OPERATOR, ControlKind::Static, L"", {14, 26, 146, 55}},
    {IDC_DOWNLOAD_CAPTION, ControlKind::Static, L"", {155, 7, 227, 20}},
    {IDC_UPLOAD_CAPTION, ControlKind::Static, L"", {251, 7, 313, 20}},
    {IDC_DOWNLOAD_RATE, ControlKind::Static, L"", {152, 26, 227, 55}},
    {IDC_UPLOAD_RATE, ControlKind::Static, L"", {243, 26, 312, 55}},
    {IDC_DOWNLOAD_UNIT, ControlKind::Static, L"kb/s", {203, 55, 224, 68}},
    {IDC_UPLOAD_UNIT, ControlKind::Static, L"kb/s", {291, 55, 312, 68}},
    {IDC_DURATION_CAPTION, ControlKind::Static, L"", {14, 55, 71, 68}},
    {IDC_DURATION, ControlKind::Static, L"00:00:00", {77, 55, 137, 68}},
    {IDC_STATE, ControlKind::Static, L"", {14, 75, 106, 88}},
    {IDC_NETWORK_TYPE, ControlKind::Static, L"UMTS", {126, 75, 171, 88}},
    {IDC_SIGNAL_QUALITY, ControlKind::Static, L"Fair", {186, 75, 254, 88}},
    {IDC_SIGNAL_PERCENT, ControlKind::Static, L"0%", {278, 75, 313, 88}},
    {IDC_LAYOUT, ControlKind::PushButton, L"\u25B2", {299, 93, 313, 103}},
    {IDC_DOWNLOADED_CAPTION, ControlKind::Static, L"", {14, 119, 83, 132}},
    {IDC_DOWNLOADED, ControlKind::Static, L"", {102, 119, 198, 132}},
    {IDC_UPLOADED_CAPTION, ControlKind::Static, L"", {14, 138, 65, 151}},
    {IDC_UPLOADED, ControlKind::Static, L"", {102, 138, 198, 151}},
    {IDC_CONNECT, ControlKind::PushButton, L"Connect", {204, 119, 312, 152}},
    {IDC_PROFILE_CAPTION, ControlKind::Static, L"", {14, 158, 50, 171}},
    {IDC_PROFILE, ControlKind::ComboBox, L"", {102, 158, 312, 0}},
    {IDC_LOGIN_GROUP, ControlKind::GroupBox, L"Login", {3, 202, 321, 327}},
    {IDC_USER_NAME_CAPTION, ControlKind::Static, L"", {12, 224, 69, 237}},
    {IDC_USER_NAME, ControlKind::Edit, L"", {12, 241, 176, 264}},
    {IDC_PASSWORD_CAPTION, ControlKind::Static, L"", {180, 224, 231, 237}},
    {IDC_PASSWORD, ControlKind::Edit, L"", {180, 241, 311, 264}},
    {IDC_MODE_CAPTION, ControlKind::Static, L"", {12, 275, 44, 288}},
    {IDC_MODE, ControlKind::ComboBox, L"", {53, 271, 142, 0}},
    {IDC_BAND, ControlKind::ComboBox, L"", {150, 271, 239, 0}},
    {IDC_APPLY_NETWORK, ControlKind::PushButton, L"Apply", {243, 271, 311, 295}},
    {IDC_APN_CAPTION, ControlKind::Static, L"", {12, 299, 38, 312}},
    {IDC_APN, ControlKind::Edit, L"", {53, 297, 238, 320}},
    {IDC_APPLY_APN, ControlKind::PushButton, L"Apply", {243, 297, 311, 321}},
    {IDC_PORT_CAPTION, ControlKind::Static, L"", {14, 358, 40, 371}},
    {IDC_PORT, ControlKind::Static, L"NA", {101, 356, 172, 369}},
    {IDC_MANUFACTURER_CAPTION, ControlKind::Static, L"", {14, 379, 85, 392}},
    {IDC_MANUFACTURER, ControlKind::Static, L"NA", {101, 377, 182, 390}},
    {IDC_MODEL_CAPTION, ControlKind::Static, L"", {14, 398, 47, 411}},
    {IDC_MODEL, ControlKind::Static, L"NA", {101, 397, 223, 410}},
    {IDC_FIRMWARE_CAPTION, ControlKind::Static, L"", {14, 418, 64, 431}},
    {IDC_FIRMWARE, ControlKind::Static, L"NA", {101, 419, 197, 432}},
    {IDC_IMEI_CAPTION, ControlKind::Static, L"", {284, 358, 311, 371}},
    {IDC_IMEI, ControlKind::Static, L"NA", {207, 379, 311, 392}},
    {IDC_HARDWARE_CAPTION, ControlKind::Static, L"", {254, 398, 307, 411}},
    {IDC_HARDWARE, ControlKind::Static, L"NA", {207, 419, 311, 432}},
};

// The table runs one way: each row must have its control, but a control that has no row goes
// unnoticed, so a new one needs a row here.
TEST_F(MainWindow, EveryControlOfTheTemplateWithItsKindTextAndRectangle) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        for (const ControlRow& row : kControls) {
            SCOPED_TRACE(row.id);
            CWnd* control = dialog.GetDlgItem(row.id);
            // A missing control ends the callback here, because the lines below use the pointer;
            // the later rows are then not checked. The EXPECT lines let the loop go on.
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(seams::KindOf(control->m_hWnd), row.kind);
            std::wstring text;
            control->GetWindowText(text);
            // The duration label is the odd one out: its row expects "00:00:00", because a custom
            // label keeps its template text until SetText empties it, and nothing has been set at
            // start-up.
            EXPECT_EQ(text, row.text);
            const RECT rect = seams::RectInParent(control->m_hWnd);
            // By the scale given at the table, a left edge of 14 comes from 9 dialog units: 9 *
            // 1.5 = 13.5, rounded up.
            EXPECT_EQ(rect.left, row.pixels.left);
            EXPECT_EQ(rect.top, row.pixels.top);
            EXPECT_EQ(rect.right, row.pixels.right);
            // The 0 in a combo box row's bottom field is a filler and not an expected edge, so
            // those rows are compared on three sides only.
            if (row.kind != ControlKind::ComboBox) {
                EXPECT_EQ(rect.bottom, row.pixels.bottom);
            }
        }
        // The layout toggle is never shown; the combo boxes hold their items in template order.
        EXPECT_FALSE(dialog.m_layout.IsWindowVisible());
        std::wstring item;
        // The index counts from 0, so this is the sixth band.
        dialog.m_band.GetLBText(5, item);
        EXPECT_EQ(item, L"WCDMA(2100MHz)");
        EXPECT_EQ(dialog.m_mode.GetCount(), 5);
        EXPECT_EQ(dialog.m_profile.GetCount(), 0);
    });
}

// The label is a pointer to member, so the table can stand outside the tests and be applied to
// whichever dialog is open through dialog.*look.label.
struct Look {
    CCustomStatic CMyToviskDlg::*label;
    const wchar_t* text;
    COLORREF color;
    LONG height;
    LONG weight;
    // One flag sets two expectations: m_bRight must equal it and m_bLeft must be its opposite.
    // Centring has no column, as it is expected to be off in each row.
    bool right;
};

constexpr COLORREF kGreen = RGB(0, 128, 0);

// A plain 0 in the colour column is black, the same value as RGB(0, 0, 0). Weight 400 is normal
// and 900 the heaviest.
const Look kLooks[] = {
    {&CMyToviskDlg::m_operatorCaption, L"Operator:", RGB(0, 100, 0), 15, 400, false},
    {&CMyToviskDlg::m_operator, L"NA", 0, 30, 900, false},
    {&CMyToviskDlg::m_downloadCaption, L"Download:", 0, 15, 400, true},
    {&CMyToviskDlg::m_uploadCaption, L"Upload", 0, 15, 400, true},
    {&CMyToviskDlg::m_downloadRate, L"0", RGB(0, 128, 0), 30, 900, true},
    {&CMyToviskDlg::m_uploadRate, L"0", RGB(15, 15, 120), 30, 900, true},
    {&CMyToviskDlg::m_durationCaption, L"Duration:", 0, 15, 400, false},
    {&CMyToviskDlg::m_duration, L"", 0, 15, 400, false},
    {&CMyToviskDlg::m_state, L"Disconnected", RGB(19, 19, 57), 15, 900, true},
    {&CMyToviskDlg::m_downloadedCaption, L"Downloaded:", kGreen, 15, 400, false},
    {&CMyToviskDlg::m_downloaded, L"0 KB", 0, 15, 400, false},
    {&CMyToviskDlg::m_uploadedCaption, L"Uploaded:", kGreen, 15, 400, false},
    {&CMyToviskDlg::m_uploaded, L"0 KB", 0, 15, 400, false},
    {&CMyToviskDlg::m_profileCaption, L"Profile:", kGreen, 15, 400, false},
    {&CMyToviskDlg::m_userNameCaption, L"User Name:", kGreen, 15, 400, false},
    {&CMyToviskDlg::m_passwordCaption, L"Password:", kGreen, 15, 400, false},
    {&CMyToviskDlg::m_modeCaption, L"Mode:", kGreen, 15, 400, false},
    {&CMyToviskDlg::m_apnCaption, L"APN:", kGreen, 15, 400, false},
    {&CMyToviskDlg::m_portCaption, L"Port:", kGreen, 15, 400, false},
    {&CMyToviskDlg::m_manufacturerCaption, L"Manufacturer:", kGreen, 15, 400, false},
    {&CMyToviskDlg::m_modelCaption, L"Model:", kGreen, 15, 400, false},
    {&CMyToviskDlg::m_firmwareCaption, L"Firmware:", kGreen, 15, 400, false},
    {&CMyToviskDlg::m_imeiCaption, L"IMEI:", kGreen, 15, 400, false},
    {&CMyToviskDlg::m_hardwareCaption, L"Hardware:", kGreen, 15, 400, false},
};

TEST_F(MainWindow, CustomLabelsHaveTheirStartUpLooks) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        for (const Look& look : kLooks) {
            const CCustomStatic& label = dialog.*look.label;
            SCOPED_TRACE(look.text);
            EXPECT_EQ(label.m_text, look.text);
            EXPECT_EQ(label.m_textColor, look.color);
            EXPECT_EQ(label.m_fontHeight, look.height);
            EXPECT_EQ(label.m_fontWeight, look.weight);
            EXPECT_EQ(label.m_fontName, L"Segoe UI");
            EXPECT_FALSE(label.m_bCenter);
            EXPECT_EQ(label.m_bRight != FALSE, look.right);
            EXPECT_EQ(label.m_bLeft != FALSE, !look.right);
            // What a screen reader reads is what the label paints.
            EXPECT_EQ(seams::AccessibleNameOf(label.m_hWnd), look.text);
            // Works both ways: a label with text must leave ink and one without must leave none.
            // The second case is m_duration, the only row with an empty text, whose template text
            // must not show through.
            EXPECT_EQ(InkPixels(ControlPicture(dialog.m_hWnd, label.m_hWnd)) > 0, *look.text != L'\0');
        }
    });
}

TEST_F(MainWindow, FullAndCompactLayouts) {
    const int login[] = {IDC_LOGIN_GROUP, IDC_USER_NAME_CAPTION, IDC_PASSWORD_CAPTION,
                         IDC_APN_CAPTION, IDC_USER_NAME,         IDC_PASSWORD,
                         IDC_APN};
    WithMainWindow([&](CMyToviskDlg& dialog) {
        // Measures the whole window with its frame, so the width of 335 is more than the controls
        // need; it must be the same in both layouts, and only the height and the visibility of the
        // login controls change.
        const auto expect = [&](int height, bool shown, const wchar_t* caption) {
            CRect outer;
            dialog.GetWindowRect(&outer);
            EXPECT_EQ(outer.Width(), 335);
            EXPECT_EQ(outer.Height(), height);
            for (int id : login) {
                // IsWindowVisible gives a BOOL, so it is compared with FALSE to get a real bool;
                // the id is printed to tell which control failed.
                EXPECT_EQ(dialog.GetDlgItem(id)->IsWindowVisible() != FALSE, shown) << id;
            }
            std::wstring text;
            dialog.m_layout.GetWindowText(text);
            EXPECT_EQ(text, caption);
        };
        expect(475, true, L"\u25B2");  // the start-up layout
        // The lambda is called on the spot so that the rectangle can be const; it has to be taken
        // before the first toggle.
        const CRect before = [&] {
            CRect r;
            dialog.GetWindowRect(&r);
            return r;
        }();
        // The toggle button is hidden and can't be clicked, so the test sends the message a click
        // would cause: the id in the low word, BN_CLICKED in the high word. SendMessage returns
        // after the handler has run, so the new layout can be checked at once.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LAYOUT, BN_CLICKED));
        expect(120, false, L"More");
        CRect after;
        dialog.GetWindowRect(&after);
        EXPECT_EQ(after.TopLeft().x, before.TopLeft().x);  // a resize, never a move
        EXPECT_EQ(after.TopLeft().y, before.TopLeft().y);
        // The same command toggles back, and the full layout must return completely, caption
        // included.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LAYOUT, BN_CLICKED));
        expect(475, true, L"\u25B2");
    });
}

TEST_F(MainWindow, SystemCommandSixteenOpensTheAboutBoxOthersTakeTheDefaultPath) {
    int abouts = 0;
    CMyToviskDlg dialog;
    // Called for each dialog that opens. The main window comes first, and the commands it is sent
    // below open About boxes, which re-enter this lambda and take the first branch.
    seams::ModalAnswer answer([&](CDialog& open) {
        if (dynamic_cast<CAboutDlg*>(&open) != nullptr) {
            ++abouts;
            open.EndDialog(IDOK);
            return;
        }
        // Windows keeps the low four bits of a system command for itself, so a handler has to mask
        // them off: 0x13 & 0xFFF0 and 0x1F & 0xFFF0 both give 0x10. All three values must
        // therefore open the box.
        for (WPARAM command : {0x10, 0x13, 0x1F}) {
            dialog.SendMessage(WM_SYSCOMMAND, command);
        }
        EXPECT_EQ(abouts, 3);
        // Checked beforehand, so that the minimized state found below can only come from
        // SC_MINIMIZE.
        EXPECT_FALSE(dialog.IsIconic());
        dialog.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
        EXPECT_TRUE(dialog.IsIconic());
        EXPECT_EQ(abouts, 3);
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    // Counted again once the dialog has gone, to show that closing it opened no further box.
    EXPECT_EQ(abouts, 3);
}

TEST_F(MainWindow, HasNoTaskbarEntryNoCloseBoxAndNoSystemMenu) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        EXPECT_TRUE(seams::IsToolWindow(dialog.m_hWnd));
        EXPECT_FALSE(seams::HasCloseBox(dialog.m_hWnd));
        // Passing FALSE asks for the menu itself, where TRUE would reset it; null means that the
        // window has none.
        EXPECT_EQ(dialog.GetSystemMenu(FALSE), nullptr);
        std::wstring title;
        dialog.GetWindowText(title);
        EXPECT_EQ(title, L"Tovisk");
        EXPECT_TRUE(seams::TimerRunning(dialog.m_hWnd, AUTOHIDE_TIMER));
    });
}

TEST_F(MainWindow, StartAndEndAreLoggedAroundTheSearchForAModem) {
    tovisk::win32::MessageBoxRecorder boxes(IDOK);
    // The recorder must already be in place here, because the search runs while the window starts
    // and its failure raises a message box.
    WithMainWindow([](CMyToviskDlg& dialog) { EXPECT_EQ(dialog.m_pModem, nullptr); });
    std::ifstream log("Log.txt");
    std::stringstream text;
    text << log.rdbuf();
    // Looked for as one unbroken block, so no other line may come between these, though others may
    // stand before or after. The error directly after the "Ports List" line means that no port was
    // listed.
    const std::string expected =
        "Info : Initializing main dialog\nInfo : Searching for modem\nInfo : Ports List :\n"
        "Error: No Modem Found\nInfo : Application Shutting down\n";
    EXPECT_NE(text.str().find(expected), std::string::npos) << text.str();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, L"No Modem Found!!");
    EXPECT_EQ(boxes.boxes()[0].caption, L"Error");
}

TEST_F(MainWindow, ScreenshotsOfTheWindowAndTheAboutBox) {
    const std::string window = std::string(TOVISK_BUILD_DIR) + "/main-window.png";
    const std::string about = std::string(TOVISK_BUILD_DIR) + "/about-box.png";
    CMyToviskDlg dialog;
    // Told apart by address this time: the first call is for the main window, the nested one for
    // the About box it opens.
    seams::ModalAnswer answer([&](CDialog& open) {
        if (&open == &dialog) {
            EXPECT_TRUE(seams::SaveWindowImage(dialog.m_hWnd, window));
            // Returns only when the About box has ended, so its picture is already saved when the
            // main window closes on the next line.
            dialog.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX);
            dialog.EndDialog(IDCANCEL);
        } else {
            EXPECT_TRUE(seams::SaveWindowImage(open.m_hWnd, about));
            open.EndDialog(IDOK);
        }
    });
    dialog.DoModal();
    // Loading the files again proves more than the save's own result: a QImage is null if its file
    // is missing or can't be decoded.
    EXPECT_FALSE(QImage(QString::fromStdString(window)).isNull());
    EXPECT_FALSE(QImage(QString::fromStdString(about)).isNull());
}

}  // namespace
}  // namespace ui_test
