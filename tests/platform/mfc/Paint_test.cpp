// Painting: a control whose bound object handles WM_PAINT is painted by that object, not by the
// control's own painting; the text calls draw with the font, colour and alignment asked for.
#include <gtest/gtest.h>

#include "gdi/Gdiplus.h"
#include "gdi/detail/DeviceContext.h"
#include "mfc/WinSock.h"
#include "support/TestDialog.h"
#include "user32/testing/FrameworkTesting.h"
#include "win32/Errors.h"

namespace framework_test {
namespace {

namespace seams = tovisk::user32::testing;

QImage PartOf(HWND dialog, HWND control) {
    const RECT rect = seams::RectInParent(control);
    return seams::GrabWindow(dialog).copy(rect.left, rect.top, rect.right - rect.left,
                                          rect.bottom - rect.top);
}

TEST(Paint, ABoundControlThatPaintsReplacesTheControlsOwnPainting) {
    TestResources resources;
    CTestDialog dialog;
    seams::ModalAnswer answer([&](CDialog&) {
        const QImage painted = PartOf(dialog.m_hWnd, dialog.m_painted.m_hWnd);
        EXPECT_EQ(painted.pixelColor(0, 0), QColor(255, 0, 0));
        EXPECT_EQ(painted.pixelColor(painted.width() - 1, painted.height() - 1), QColor(255, 0, 0));
        // Its template text stays its window text, but what assistive technology reads is what it
        // is given (nothing yet).
        std::wstring text;
        dialog.m_painted.GetWindowText(text);
        EXPECT_EQ(text, L"Template text");
        EXPECT_EQ(seams::AccessibleNameOf(dialog.m_painted.m_hWnd), L"");
        // A label nobody took over paints its text itself.
        const QImage plain = PartOf(dialog.m_hWnd, dialog.GetDlgItem(kLabel)->m_hWnd);
        EXPECT_NE(plain.pixelColor(0, 0), QColor(255, 0, 0));
        dialog.m_painted.m_color = RGB(0, 0, 255);
        dialog.m_painted.Invalidate();
        EXPECT_EQ(PartOf(dialog.m_hWnd, dialog.m_painted.m_hWnd).pixelColor(2, 2), QColor(0, 0, 255));
        dialog.EndDialog(IDOK);
    });
    dialog.DoModal();
}

TEST(Paint, TextDrawsInItsColourAlignedAndClippedToItsRectangle) {
    QImage image(100, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    HDC dc = tovisk::gdi::detail::CreatePaintContext(&painter, QFont());
    HFONT font = CreateFontW(15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, L"Segoe UI");
    HGDIOBJ previous = SelectObject(dc, font);
    EXPECT_NE(previous, nullptr);
    EXPECT_EQ(SetTextColor(dc, RGB(0, 0, 255)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    RECT right{50, 0, 100, 20};
    EXPECT_GT(DrawTextW(dc, L"WW", -1, &right, DT_RIGHT | DT_NOPREFIX), 0);
    EXPECT_EQ(SelectObject(dc, previous), font);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(previous));  // the context's own font is not the caller's to free
    tovisk::gdi::detail::DeletePaintContext(dc);
    painter.end();

    int blueLeft = 100;
    int blueRight = -1;
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 20; ++y) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.blue() > 200 && pixel.red() < 150) {
                blueLeft = std::min(blueLeft, x);
                blueRight = std::max(blueRight, x);
            }
        }
    }
    EXPECT_GE(blueLeft, 50);   // nothing outside its rectangle
    EXPECT_GE(blueRight, 95);  // flush with the right edge
}

TEST(Paint, LibraryStartUpsAreCountedUntilShutDown) {
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput input;
    const int before = tovisk::gdi::GdiplusStartupCount();
    EXPECT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    EXPECT_EQ(tovisk::gdi::GdiplusStartupCount(), before + 1);
    Gdiplus::GdiplusShutdown(token);
    EXPECT_EQ(tovisk::gdi::GdiplusStartupCount(), before);

    WSADATA data{};
    EXPECT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(1, 1));
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(WSAStartup(MAKEWORD(0, 9), &data), WSAVERNOTSUPPORTED);
    tovisk::mfc::SetSocketStartupError(WSAVERNOTSUPPORTED);
    EXPECT_FALSE(AfxSocketInit());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(WSAVERNOTSUPPORTED));
    tovisk::mfc::SetSocketStartupError(0);
    EXPECT_TRUE(AfxSocketInit());
    EXPECT_EQ(WSACleanup(), 0);
}

}  // namespace
}  // namespace framework_test
