// Keyboard hooks: the newest hook sees a window's key first, passes it on or keeps it from the
// window; the active window is the dialog that has the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestDialog.h"
#include "user32/WinHooks.h"
#include "user32/testing/FrameworkTesting.h"
#include "win32/Kernel.h"

namespace framework_test {
namespace {

namespace seams = tovisk::user32::testing;

// What the hooks saw, as "newer F9 down", "older F9 up".
std::vector<std::string> g_seen;
HHOOK g_older = nullptr;
HHOOK g_newer = nullptr;
// The key the older hook keeps from the window.
WPARAM g_kept = 0;

std::string Describe(const char* hook, WPARAM key, LPARAM flags) {
    const std::string name = key == VK_F9 ? "F9" : key == VK_ESCAPE ? "Esc" : std::to_string(key);
    const bool up = (flags & (LPARAM{1} << 31)) != 0;
    const bool wasDown = (flags & (LPARAM{1} << 30)) != 0;
    return std::string(hook) + " " + name + (up ? " up" : " down") + (wasDown == up ? "" : " odd") +
           ((flags & 0xFFFF) == 1 ? "" : " repeats");
}

LRESULT OlderHook(int code, WPARAM key, LPARAM flags) {
    g_seen.push_back(Describe("older", key, flags));
    if (code == HC_ACTION && key == g_kept) {
        return 1;
    }
    return CallNextHookEx(g_older, code, key, flags);
}

LRESULT NewerHook(int code, WPARAM key, LPARAM flags) {
    g_seen.push_back(Describe("newer", key, flags));
    return CallNextHookEx(g_newer, code, key, flags);
}

// Counts the Escapes that reached it.
class CCancelCounting : public CTestDialog {
public:
    void OnCancel() override {
        ++cancels;
        CTestDialog::OnCancel();
    }
    int cancels = 0;
};

TEST(KeyboardHooks, TheNewestSeesTheKeyFirstAndAHookMayKeepItFromTheWindow) {
    TestResources resources;
    CCancelCounting dialog;
    g_seen.clear();
    g_kept = VK_ESCAPE;
    g_older = SetWindowsHookExW(WH_KEYBOARD, OlderHook, nullptr, GetCurrentThreadId());
    g_newer = SetWindowsHookExW(WH_KEYBOARD, NewerHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_older, nullptr);
    ASSERT_NE(g_newer, nullptr);
    seams::ModalAnswer answer([&](CDialog&) {
        EXPECT_TRUE(seams::RunUntil([&] { return GetActiveWindow() == dialog.m_hWnd; }));
        seams::PressKey(dialog.m_hWnd, Qt::Key_F9);
        // Kept from the dialog, Escape does not end it; once the hook has gone, it does.
        seams::PressKey(dialog.m_hWnd, Qt::Key_Escape);
        EXPECT_EQ(dialog.cancels, 0);
        EXPECT_TRUE(UnhookWindowsHookEx(g_older));
        seams::PressKey(dialog.m_hWnd, Qt::Key_Escape);
        EXPECT_EQ(dialog.cancels, 1);
        if (dialog.cancels == 0) {
            dialog.EndDialog(IDOK);
        }
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(UnhookWindowsHookEx(g_newer));
    EXPECT_FALSE(UnhookWindowsHookEx(g_newer));
    const std::vector<std::string> expected = {
        "newer F9 down",  "older F9 down", "newer F9 up",  "older F9 up",    "newer Esc down",
        "older Esc down", "newer Esc up",  "older Esc up", "newer Esc down", "newer Esc up",
    };
    EXPECT_EQ(g_seen, expected);
}

TEST(KeyboardHooks, OnlyAKeyboardHookOfTheGuiThreadIsOffered) {
    EXPECT_EQ(SetWindowsHookExW(7, NewerHook, nullptr, GetCurrentThreadId()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetWindowsHookExW(WH_KEYBOARD, NewerHook, nullptr, GetCurrentThreadId() + 1), nullptr);
    EXPECT_EQ(SetWindowsHookExW(WH_KEYBOARD, nullptr, nullptr, GetCurrentThreadId()), nullptr);
}

}  // namespace
}  // namespace framework_test
