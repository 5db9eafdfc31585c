// The screen as the windows see it, dialog units, tool windows, icons, strings and menus.
#include <gtest/gtest.h>

#include "mfc/DialogUnits.h"
#include "support/TestDialog.h"
#include "user32/testing/FrameworkTesting.h"

namespace framework_test {
namespace {

namespace seams = tovisk::user32::testing;

// The override splits the screen in two: the work area ends at row 770 of 800, so the taskbar must
// be the 30 rows left below it, across the full width of 1280.
TEST(Screen, MetricsAndTheTaskbarFollowTheScreenAndItsWorkArea) {
    // The override has to be a named object. A temporary would be destroyed at the semicolon,
    // before the first check asks for a size.
    const seams::ScreenOverride screen({0, 0, 1280, 800}, {0, 0, 1280, 770});
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    RECT taskbar{};
    ASSERT_TRUE(GetWindowRect(FindWindowW(L"Shell_TrayWnd", nullptr), &taskbar));
    EXPECT_EQ(taskbar.top, 770);
    EXPECT_EQ(taskbar.bottom, 800);
    EXPECT_EQ(taskbar.right - taskbar.left, 1280);
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(desktop.right, 1280);
    EXPECT_EQ(FindWindowW(L"Progman", nullptr), nullptr);
    // Row 780 lies inside the taskbar strip and outside the work area, so this also shows that the
    // pointer is not held back to the work area.
    seams::SetCursorPosition({640, 780});
    POINT pointer{};
    ASSERT_TRUE(GetCursorPos(&pointer));
    EXPECT_EQ(pointer.x, 640);
    EXPECT_EQ(pointer.y, 780);
}

// The products are chosen at the rounding edges: 9*6/4 is 13.5 and gives 14, 4*13/8 is 6.5 and
// gives 7, and -1*6/4 is -1.5 and gives -2, not -1. A zero denominator gives -1 instead of a
// division fault.
TEST(Screen, DialogUnitsBecomePixelsRoundedHalfAwayFromZero) {
    struct Case {
        int number, numerator, denominator, result;
    };
    for (const Case& c : {Case{9, 6, 4, 14}, Case{1, 6, 4, 2}, Case{3, 13, 8, 5}, Case{4, 13, 8, 7},
                          Case{-1, 6, 4, -2}, Case{7, 1, 0, -1}}) {
        EXPECT_EQ(tovisk::mfc::MulDiv(c.number, c.numerator, c.denominator), c.result)
            << c.number << "*" << c.numerator << "/" << c.denominator;
    }
    // Across, a unit counts 6/4 of a pixel, and down 13/8: 9 becomes 14, 16 becomes 26, 88 becomes
    // 132, and 18 becomes 29.25 and so 29. The last two arguments are a size, so right and bottom
    // are the corner plus the converted size.
    const RECT rect = tovisk::mfc::DialogUnitsToPixels(9, 16, 88, 18);
    EXPECT_EQ(rect.left, 14);
    EXPECT_EQ(rect.top, 26);
    EXPECT_EQ(rect.right, 14 + 132);
    EXPECT_EQ(rect.bottom, 26 + 29);
}

TEST(Screen, ControlsSitWhereTheirTemplateUnitsPutThem) {
    TestResources resources;
    CTestDialog dialog;
    // The answer must exist before DoModal, which does not return until the dialog ends. The
    // checks run inside it because the controls have windows only while the dialog is open, and
    // EndDialog is what lets DoModal return.
    seams::ModalAnswer answer([&](CDialog&) {
        CRect client;
        dialog.GetClientRect(&client);
        EXPECT_EQ(client.Width(), 255);   // 170 units
        // 180*13/8 is 292.5, which rounds up to 293.
        EXPECT_EQ(client.Height(), 293);  // 180 units
        const RECT label = seams::RectInParent(dialog.GetDlgItem(kLabel)->m_hWnd);
        // By the same factors these edges are 10 units across and 10 down (16.25, so 16), with a
        // size of 60 by 8 units, which is 90 by 13 pixels.
        EXPECT_EQ(label.left, 15);
        EXPECT_EQ(label.top, 16);
        EXPECT_EQ(label.right, 105);
        EXPECT_EQ(label.bottom, 29);
        EXPECT_FALSE(dialog.GetDlgItem(kHidden)->IsWindowVisible());
        EXPECT_EQ(dialog.GetDlgItem(999), nullptr);
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
}

TEST(Screen, ToolWindowsStayOnTopWithoutTaskbarEntryAndTakeTheirOpacity) {
    TestResources resources;
    CBaseTestDialog tool(kToolWindow);
    // Create opens the dialog without a modal loop and returns, so its checks can stand here in
    // the open; the plain dialog below needs a modal answer for the same questions.
    ASSERT_TRUE(tool.Create(kToolWindow, CWnd::GetDesktopWindow()));
    EXPECT_TRUE(seams::IsToolWindow(tool.m_hWnd));
    EXPECT_TRUE(seams::StaysOnTop(tool.m_hWnd));
    EXPECT_FALSE(seams::HasCloseBox(tool.m_hWnd));
    EXPECT_TRUE(tool.SetLayeredWindowAttributes(0, 100, LWA_ALPHA));
    // The opacity comes back as a fraction, 100/255 or about 0.392. The tolerance of 0.01 is about
    // two and a half of the 255 steps.
    EXPECT_NEAR(seams::OpacityOf(tool.m_hWnd), 100 / 255.0, 0.01);

    CTestDialog plain;
    seams::ModalAnswer answer([&](CDialog&) {
        EXPECT_FALSE(seams::IsToolWindow(plain.m_hWnd));
        EXPECT_TRUE(seams::HasCloseBox(plain.m_hWnd));
        // Only a layered window takes an opacity.
        EXPECT_FALSE(plain.SetLayeredWindowAttributes(0, 100, LWA_ALPHA));
        plain.EndDialog(IDOK);
    });
    plain.DoModal();
}

TEST(Screen, StringsAndIconsComeFromTheResources) {
    TestResources resources;
    wchar_t text[4];
    // Four characters of buffer hold three of text and the terminator, and the returned length
    // leaves the terminator out.
    EXPECT_EQ(LoadStringW(nullptr, kString, text, 4), 3);  // cut to the buffer
    EXPECT_STREQ(text, L"A s");
    EXPECT_EQ(LoadStringW(nullptr, 999, text, 4), 0);
    const HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(kIcon));
    ASSERT_NE(icon, nullptr);
    // A second load hands out the same handle, so the two callers share one icon.
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(kIcon)), icon);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(999)), nullptr);
}

TEST(Screen, PopupMenusGiveTheChosenCommandToTheirOwner) {
    TestResources resources;
    CTestDialog dialog;
    // It stands outside the lambda so that the requests it recorded can still be read after
    // DoModal has returned.
    seams::PopupMenuAnswer menus(kCommandA);
    seams::ModalAnswer answer([&](CDialog&) {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(kMenu));
        CMenu* popup = menu.GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(menu.GetSubMenu(1), nullptr);
        EXPECT_TRUE(popup->TrackPopupMenu(TPM_BOTTOMALIGN, 600, 700, &dialog));
        // The choice arrives as a command message after TrackPopupMenu has returned, so messages
        // have to run until the dialog has logged it.
        EXPECT_TRUE(seams::RunUntil([&] { return dialog.m_log.back() == L"command A"; }));
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
    ASSERT_EQ(menus.Requests().size(), 1u);
    const auto& request = menus.Requests()[0];
    EXPECT_EQ(request.position.x, 600);
    EXPECT_EQ(request.position.y, 700);
    EXPECT_EQ(request.flags, TPM_BOTTOMALIGN);
    // A separator is recorded as an empty text with command 0, which keeps this list and the one
    // of commands in step, item by item.
    EXPECT_EQ(request.items, (std::vector<std::wstring>{L"First", L"", L"Second"}));
    EXPECT_EQ(request.commands, (std::vector<UINT>{kCommandA, 0, kCommandB}));
}

TEST(Screen, SystemMenuOnlyWithTheSystemMenuStyle) {
    TestResources resources;
    CBaseTestDialog tool(kToolWindow);
    ASSERT_TRUE(tool.Create(kToolWindow, nullptr));
    EXPECT_EQ(tool.GetSystemMenu(FALSE), nullptr);
    CTestDialog dialog;
    seams::ModalAnswer answer([&](CDialog&) {
        CMenu* system = dialog.GetSystemMenu(FALSE);
        ASSERT_NE(system, nullptr);
        EXPECT_TRUE(system->AppendMenu(MF_SEPARATOR));
        EXPECT_TRUE(system->AppendMenu(MF_STRING, 0x10, L"&About..."));
        // The count is just the two items appended above, so the menu started empty, and the
        // separator counts as an item.
        EXPECT_EQ(system->GetMenuItemCount(), 2);
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
}

}  // namespace
}  // namespace framework_test
