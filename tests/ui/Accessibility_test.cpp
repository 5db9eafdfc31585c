// What a screen reader hears in the main window and the traffic window: every field named by its
// caption, the alike controls told apart, the graph named by the rates it writes.
#include <gtest/gtest.h>

#include <QWidget>

#include "res/resource.h"
#include "support/DesktopTestSupport.h"
#include "ui/TrafficDlg.h"
#include "user32/detail/NativeWindow.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

class Accessibility : public DesktopTest {};

std::wstring Description(const CWnd& control) {
    return tovisk::user32::detail::NativeOf(control.m_hWnd)->Widget()->accessibleDescription().toStdWString();
}

TEST_F(Accessibility, FieldsAreNamedByTheirCaptionsAndAlikeControlsDiffer) {
    CWatchedWindow window;
    Run(window, [&] {
        const struct {
            const CWnd* control;
            const wchar_t* name;
        } fields[] = {
            {&window.m_userName, L"User Name:"},
            {&window.m_password, L"Password:"},
            {&window.m_apn, L"APN:"},
            {&window.m_profile, L"Profile:"},
            {&window.m_mode, L"Mode:"},
            {&window.m_band, L"Mode:"},
        };
        for (const auto& field : fields) {
            EXPECT_EQ(seams::AccessibleNameOf(field.control->m_hWnd), field.name);
        }
        EXPECT_EQ(Description(window.m_band), L"Band");
        const CWnd& applyNetwork = *window.GetDlgItem(IDC_APPLY_NETWORK);
        EXPECT_FALSE(Description(applyNetwork).empty());
        EXPECT_NE(Description(applyNetwork), Description(window.m_applyApn));

        CTrafficDlg& traffic = *window.m_pTrafficDlg;
        traffic.m_traffic.m_downloadRate = 27.0F;
        traffic.m_traffic.m_uploadRate = 3.5F;
        seams::GrabWindow(traffic.m_hWnd);  // paints it
        EXPECT_EQ(seams::AccessibleNameOf(traffic.m_traffic.m_hWnd), L"Down: 27.00 kb/s, Up: 3.50 kb/s");
    });
}

}  // namespace
}  // namespace ui_test
