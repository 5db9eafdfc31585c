// The tray icon's tooltip says what the window shows: "Tovisk", the state, the operator, the network
// type and the signal, a line each, kept current.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dialup/Dialup.h"
#include "shell/testing/ShellTesting.h"
#include "support/DesktopTestSupport.h"
#include "ui/TrayMessages.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

// A simulated stick fills the tooltip, whose five lines are checked before a connection is made
// and the state line is read again. TipLines reads the icon afresh on every call, so a list taken
// earlier does not follow later changes.
class TrayTip : public DesktopTest {};

// Splits the tip at its line breaks. Without an icon the result is empty, so callers check the
// size before they index.
std::vector<std::wstring> TipLines(HWND window) {
    const auto icon = tovisk::shell::testing::IconOf(window, TRAY_ICON_ID);
    std::vector<std::wstring> lines;
    if (icon) {
        std::wistringstream tip(icon->tip);
        for (std::wstring line; std::getline(tip, line);) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST_F(TrayTip, TheTooltipFollowsTheWindow) {
    PlugStick();
    CWatchedWindow window;
    Run(window, [&] {
        ASSERT_TRUE(seams::RunUntil(
            [&] {
                // The size comes first: while the tip is still short, the && stops before index 2
                // is read.
                return TipLines(window.m_hWnd).size() == 5 && TipLines(window.m_hWnd)[2] == L"vodafone ES";
            },
            20000));
        const std::vector<std::wstring> lines = TipLines(window.m_hWnd);
        EXPECT_EQ(lines[0], L"Tovisk");
        EXPECT_EQ(lines[1], L"Disconnected");
        EXPECT_FALSE(lines[3].empty());  // the network type
        std::wstring percent;
        window.m_signalPercent.GetWindowText(percent);
        EXPECT_NE(lines[4].find(percent), std::wstring::npos);

        OfferProfile(window);
        seams::Click(window.m_connect.m_hWnd);
        ASSERT_TRUE(RunUntilReported(window, RASCS_Connected));
        EXPECT_EQ(TipLines(window.m_hWnd)[1], L"Connected");
        // The body ends with the link still up, so boxes from here on are answered with Yes.
        AnswerBoxes(IDYES);
    });
}

}  // namespace
}  // namespace ui_test
