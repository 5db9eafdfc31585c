// The custom label by its pixels: nothing but the text given to it is painted, a null text wipes,
// centring wins over right alignment, long texts wrap at words inside the label, and an ampersand
// is an ordinary character. The labels are those of the main window, on its real template.
#include <gtest/gtest.h>

#include <QEvent>
#include <QWidget>
#include <utility>

#include "support/UiTestSupport.h"
#include "ui/MyToviskDlg.h"
#include "user32/detail/NativeWindow.h"
#include "user32/testing/FrameworkTesting.h"

namespace ui_test {
namespace {

namespace seams = tovisk::user32::testing;

class CustomLabel : public UiTest {};

QImage Picture(CMyToviskDlg& dialog, CCustomStatic& label) {
    return ControlPicture(dialog.m_hWnd, label.m_hWnd);
}

TEST_F(CustomLabel, StartsWithItsDefaults) {
    const CCustomStatic label;
    EXPECT_EQ(label.m_textColor, RGB(0, 0, 0));
    EXPECT_EQ(label.m_fontName, L"Segoe UI");
    EXPECT_EQ(label.m_text, L"");
    EXPECT_EQ(label.m_fontHeight, 15);
    EXPECT_EQ(label.m_fontWeight, 400);
    EXPECT_FALSE(label.m_bItalic);
    EXPECT_FALSE(label.m_bCenter);
    EXPECT_FALSE(label.m_bRight);
    EXPECT_TRUE(label.m_bLeft);
}

TEST_F(CustomLabel, PaintsNothingUntilGivenTextAndANullTextWipes) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        // The duration label's template says "00:00:00"; it is never painted.
        std::wstring windowText;
        dialog.m_duration.GetWindowText(windowText);
        EXPECT_EQ(windowText, L"00:00:00");
        EXPECT_EQ(InkPixels(Picture(dialog, dialog.m_duration)), 0);

        dialog.m_duration.SetText(L"01:02:03");
        EXPECT_GT(InkPixels(Picture(dialog, dialog.m_duration)), 0);
        dialog.m_duration.GetWindowText(windowText);
        EXPECT_EQ(windowText, L"");
        EXPECT_EQ(seams::AccessibleNameOf(dialog.m_duration.m_hWnd), L"01:02:03");

        dialog.m_duration.SetText(nullptr);
        EXPECT_EQ(dialog.m_duration.m_text, L"");
        EXPECT_EQ(InkPixels(Picture(dialog, dialog.m_duration)), 0);
        EXPECT_EQ(seams::AccessibleNameOf(dialog.m_duration.m_hWnd), L"");
    });
}

// Counts the paints a widget gets.
class PaintCount : public QObject {
public:
    explicit PaintCount(HWND window) : m_widget(tovisk::user32::detail::NativeOf(window)->Widget()) {
        m_widget->installEventFilter(this);
    }
    ~PaintCount() override { m_widget->removeEventFilter(this); }
    PaintCount(const PaintCount&) = delete;
    PaintCount& operator=(const PaintCount&) = delete;

    int Taken() { return std::exchange(m_count, 0); }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        m_count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }

private:
    QWidget* m_widget;
    int m_count = 0;
};

TEST_F(CustomLabel, RepaintsOnceForANewTextAndNotForTheSameOne) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        PaintCount paints(dialog.m_operator.m_hWnd);
        seams::ProcessPending();
        paints.Taken();
        // Updates are gathered: several texts in one pass of the loop paint once.
        dialog.m_operator.SetText(L"vodafone ES");
        dialog.m_operator.SetText(L"Orange");
        seams::ProcessPending();
        EXPECT_EQ(paints.Taken(), 1);
        for (int i = 0; i < 3; ++i) {
            dialog.m_operator.SetText(L"Orange");
            seams::ProcessPending();
        }
        EXPECT_EQ(paints.Taken(), 0);
        EXPECT_GT(InkPixels(Picture(dialog, dialog.m_operator)), 0);
    });
}

TEST_F(CustomLabel, CentringWinsOverRightAlignment) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        CCustomStatic& label = dialog.m_operator;  // 132 pixels wide
        const int width = Picture(dialog, label).width();
        const auto margins = [&] {
            const auto [left, right] = InkColumns(Picture(dialog, label));
            return std::pair{left, width - 1 - right};
        };
        label.m_bLeft = FALSE;
        label.m_bRight = TRUE;
        label.SetText(L"NA");
        EXPECT_LE(margins().second, 3);
        label.m_bCenter = TRUE;
        label.SetText(L"NA");
        const auto [left, right] = margins();
        EXPECT_GT(left, 10);
        EXPECT_LE(std::abs(left - right), 2);
    });
}

TEST_F(CustomLabel, LongTextsWrapAtWordsAndStayInsideTheLabel) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        CCustomStatic& label = dialog.m_operator;  // 29 pixels high: two lines of a 13-pixel cell
        label.m_fontHeight = 13;
        label.SetText(L"Net");
        const int oneLine = InkRows(Picture(dialog, label));
        label.SetText(L"Net Net Net Net Net Net Net Net Net Net Net Net Net Net Net Net Net Net");
        const QImage wrapped = Picture(dialog, label);
        EXPECT_GT(InkRows(wrapped), oneLine + 3);
        // The third and later lines are cut off at the label's bottom edge: the window's pixels just
        // below the label are untouched.
        const QImage whole = seams::GrabWindow(dialog.m_hWnd);
        const RECT rect = seams::RectInParent(label.m_hWnd);
        EXPECT_EQ(InkPixels(whole.copy(rect.left, rect.bottom, rect.right - rect.left, 1)), 0);
    });
}

TEST_F(CustomLabel, AnAmpersandIsDrawnAsItself) {
    WithMainWindow([](CMyToviskDlg& dialog) {
        CCustomStatic& label = dialog.m_operator;
        const auto inkWidth = [&](const wchar_t* text) {
            label.SetText(text);
            const auto [left, right] = InkColumns(Picture(dialog, label));
            return right - left;
        };
        // As a mnemonic mark the ampersand would take no room; drawn as a character it does.
        EXPECT_GT(inkWidth(L"A&B"), inkWidth(L"AB") + 4);
    });
}

}  // namespace
}  // namespace ui_test
