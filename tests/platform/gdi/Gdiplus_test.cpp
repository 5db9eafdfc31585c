// The GDI+ drawing calls on a paint context over an image: what each call covers, colours blended by
// their alpha, gradients, pens, fonts and their fallback, strings from a point, the results of bad
// calls, and a context that only measures.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "gdi/GdiplusFlat.h"
#include "gdi/detail/DeviceContext.h"

namespace gdi_test {
namespace {

using Gdiplus::MakeARGB;

// MakeARGB takes alpha first, then red, green and blue. At alpha 255 the colour replaces what lies
// beneath it.
constexpr Gdiplus::ARGB kOpaqueRed = MakeARGB(255, 255, 0, 0);

// An image of `width` by `height` white pixels with a surface to draw on; the picture is taken when
// the surface and the context are gone, as at the end of a paint.
class Canvas {
public:
    // Each step needs the one before: the painter draws on the image, the context wraps the
    // painter and the surface is made from the context.
    Canvas(int width, int height) : m_image(width, height, QImage::Format_RGB32) {
        m_image.fill(Qt::white);
        m_painter = std::make_unique<QPainter>(&m_image);
        m_dc = tovisk::gdi::detail::CreatePaintContext(m_painter.get(), QFont());
        EXPECT_EQ(GdipCreateFromHDC(m_dc, &m_graphics), Gdiplus::Ok);
    }
    ~Canvas() { Finish(); }
    // A copy would hold the same raw context and surface and delete them a second time.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Null once Picture has been called, so all drawing has to come first.
    GpGraphics* Graphics() const { return m_graphics; }
    // Must not be called after Picture, which destroys the painter.
    QPainter& Painter() const { return *m_painter; }

    // Ends the drawing before the image is read. Further calls return the same image, and the
    // reference is good for as long as the canvas lives.
    const QImage& Picture() {
        Finish();
        return m_image;
    }

private:
    // Takes things down in reverse order: the surface restores the painter's state when it is
    // deleted, so the painter has to outlive it. The null check makes a second call, such as the
    // destructor's after Picture, do nothing.
    void Finish() {
        if (m_graphics != nullptr) {
            EXPECT_EQ(GdipDeleteGraphics(m_graphics), Gdiplus::Ok);
            m_graphics = nullptr;
            tovisk::gdi::detail::DeletePaintContext(m_dc);
            m_painter.reset();
        }
    }

    // Declared before the painter, so it is destroyed after it; a QPainter must not outlive the
    // image it paints on.
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    HDC m_dc = nullptr;
    GpGraphics* m_graphics = nullptr;
};

// The pixels that are not white, as rows of '#' and '.'.
std::vector<std::string> Ink(const QImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x) {
            // The faintest tint counts as ink, so an exact pattern also shows that no edge was
            // smoothed into neighbouring pixels.
            row += image.pixel(x, y) == qRgb(255, 255, 255) ? '.' : '#';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(Gdiplus, FillsLinesAndRectanglesCoverTheirPixels) {
    Canvas canvas(8, 12);
    GpSolidFill* fill = nullptr;
    GpPen* pen = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(kOpaqueRed, &fill), Gdiplus::Ok);
    ASSERT_EQ(GdipCreatePen1(kOpaqueRed, 1.0F, Gdiplus::UnitWorld, &pen), Gdiplus::Ok);
    // A fill leaves out its right and bottom edges: x = 1 with width 3 covers columns 1 to 3, and
    // height 2 covers rows 0 and 1.
    EXPECT_EQ(GdipFillRectangleI(canvas.Graphics(), fill, 1, 0, 3, 2), Gdiplus::Ok);
    EXPECT_EQ(GdipFillRectangleI(canvas.Graphics(), fill, 6, 0, 1, 0), Gdiplus::Ok);  // nothing
    // A line includes its end point, so 1 to 4 inks four pixels.
    EXPECT_EQ(GdipDrawLineI(canvas.Graphics(), pen, 1, 3, 4, 3), Gdiplus::Ok);
    // An outline includes both edges; with no height it is a line, with a negative one nothing.
    EXPECT_EQ(GdipDrawRectangleI(canvas.Graphics(), pen, 1, 5, 1, 0), Gdiplus::Ok);
    // Width 2 and height 3 give an outline of 3 by 4 pixels, columns 1 to 3 and rows 7 to 10,
    // where a fill of that size would cover 2 by 3.
    EXPECT_EQ(GdipDrawRectangleI(canvas.Graphics(), pen, 1, 7, 2, 3), Gdiplus::Ok);
    EXPECT_EQ(GdipDrawRectangleI(canvas.Graphics(), pen, 6, 7, 1, -3), Gdiplus::Ok);
    EXPECT_EQ(GdipDeletePen(pen), Gdiplus::Ok);
    EXPECT_EQ(GdipDeleteBrush(fill), Gdiplus::Ok);
    const std::vector<std::string> expected = {
        ".###....",  //
        ".###....",  //
        "........",  //
        ".####...",  //
        "........",  //
        ".##.....",  //
        "........",  //
        ".###....",  //
        ".#.#....",  //
        ".#.#....",  //
        ".###....",  //
        "........",  //
    };
    EXPECT_EQ(Ink(canvas.Picture()), expected);
}

TEST(Gdiplus, ColoursBlendByTheirAlpha) {
    Canvas canvas(4, 1);
    // Black is painted past the GDI+ calls, because blending white over the white canvas would
    // show nothing.
    canvas.Painter().fillRect(0, 0, 4, 1, QColor(0, 0, 0));
    GpSolidFill* half = nullptr;
    GpSolidFill* clear = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(MakeARGB(150, 255, 255, 255), &half), Gdiplus::Ok);
    ASSERT_EQ(GdipCreateSolidFill(MakeARGB(0, 255, 0, 0), &clear), Gdiplus::Ok);
    GdipFillRectangleI(canvas.Graphics(), half, 0, 0, 2, 1);
    GdipFillRectangleI(canvas.Graphics(), clear, 2, 0, 2, 1);
    GdipDeleteBrush(half);
    GdipDeleteBrush(clear);
    const QImage& picture = canvas.Picture();
    // White at alpha 150 over black gives 255 * 150 / 255 = 150; the tolerance of 1 allows for
    // rounding.
    EXPECT_NEAR(picture.pixelColor(0, 0).red(), 150, 1);
    // Pixel 3 lies under the fill with alpha 0, which must leave the black untouched despite its
    // red channel of 255.
    EXPECT_EQ(picture.pixelColor(3, 0), QColor(0, 0, 0));
}

// The red channel of a gradient from black at x = 0 to red 200 at x = 10, over 31 pixels.
std::vector<int> GradientReds(GpWrapMode wrap) {
    // 31 pixels hold three full runs of the 10 pixel gradient and the first pixel of a fourth,
    // enough to see it repeat and mirror.
    Canvas canvas(31, 1);
    const GpPoint from{0, 0};
    const GpPoint to{10, 0};
    GpLineGradient* gradient = nullptr;
    EXPECT_EQ(
        GdipCreateLineBrushI(&from, &to, MakeARGB(255, 0, 0, 0), MakeARGB(255, 200, 100, 0), wrap, &gradient),
        Gdiplus::Ok);
    GdipFillRectangleI(canvas.Graphics(), gradient, 0, 0, 31, 1);
    GdipDeleteBrush(gradient);
    std::vector<int> reds;
    for (int x = 0; x < 31; ++x) {
        // The first call to Picture ends the drawing; the later ones only return the image.
        reds.push_back(canvas.Picture().pixelColor(x, 0).red());
    }
    return reds;
}

TEST(Gdiplus, ALineGradientRunsBetweenItsPointsAndRepeatsOrMirrorsBeyond) {
    // Each pixel takes the colour at its centre: 10 at x = 0, 110 at x = 5, 190 at x = 9.
    const std::vector<int> tiled = GradientReds(Gdiplus::WrapModeTile);
    EXPECT_NEAR(tiled[0], 10, 2);
    EXPECT_NEAR(tiled[5], 110, 2);
    EXPECT_NEAR(tiled[9], 190, 2);
    // The centre of pixel 10 is 10.5, which wraps to 0.5 and so to 10 again; pixel 25 wraps from
    // 25.5 to 5.5, which gives 110.
    EXPECT_NEAR(tiled[10], 10, 2);
    EXPECT_NEAR(tiled[25], 110, 2);
    // A fill far larger than the canvas paints the canvas with the same colours.
    Canvas canvas(31, 1);
    const GpPoint from{0, 0};
    const GpPoint to{10, 0};
    GpLineGradient* gradient = nullptr;
    GdipCreateLineBrushI(&from, &to, MakeARGB(255, 0, 0, 0), MakeARGB(255, 200, 100, 0),
                         Gdiplus::WrapModeTile, &gradient);
    // The fill runs from -100000 to 100000 both ways, so only a sliver of it is visible. Pixels 5
    // and 25 must still match the values of the exact fill above.
    EXPECT_EQ(GdipFillRectangleI(canvas.Graphics(), gradient, -100000, -100000, 200000, 200000), Gdiplus::Ok);
    GdipDeleteBrush(gradient);
    EXPECT_NEAR(canvas.Picture().pixelColor(5, 0).red(), 110, 2);
    EXPECT_NEAR(canvas.Picture().pixelColor(25, 0).red(), 110, 2);

    // Every second run goes backwards. Pixel 10 has its centre at 10.5, which mirrors to 9.5 and
    // gives 190; pixel 19 mirrors to 0.5 and gives 10. Pixel 20 starts a forward run at 0.5, so
    // the two pixels at the fold are alike.
    const std::vector<int> mirrored = GradientReds(Gdiplus::WrapModeTileFlipX);
    EXPECT_NEAR(mirrored[5], 110, 2);
    EXPECT_NEAR(mirrored[10], 190, 2);
    EXPECT_NEAR(mirrored[19], 10, 2);
    EXPECT_NEAR(mirrored[20], 10, 2);
    EXPECT_NEAR(mirrored[29], 190, 2);
}

TEST(Gdiplus, AMissingFaceIsNotFoundAndTheGenericSansSerifStandsIn) {
    GpFontFamily* family = nullptr;
    EXPECT_EQ(GdipCreateFontFamilyFromName(L"No Such Face 1234", nullptr, &family),
              Gdiplus::FontFamilyNotFound);
    EXPECT_EQ(family, nullptr);
    // The faces the program's windows ask for have a like-shaped face here.
    ASSERT_EQ(GdipCreateFontFamilyFromName(L"Segoe UI", nullptr, &family), Gdiplus::Ok);
    EXPECT_EQ(GdipDeleteFontFamily(family), Gdiplus::Ok);
    ASSERT_EQ(GdipGetGenericFontFamilySansSerif(&family), Gdiplus::Ok);
    GpFont* font = nullptr;
    ASSERT_EQ(GdipCreateFont(family, 10, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint, &font), Gdiplus::Ok);
    // The font made just before is still deleted with Ok below, so a failed call has to leave the
    // pointer as it was.
    EXPECT_EQ(GdipCreateFont(family, 0, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint, &font),
              Gdiplus::InvalidParameter);
    EXPECT_EQ(GdipDeleteFont(font), Gdiplus::Ok);
    EXPECT_EQ(GdipDeleteFontFamily(family), Gdiplus::Ok);
}

// The columns and rows that a string from (x, y) inks on a white canvas.
QRect StringInk(const wchar_t* text, Gdiplus::RectF layout, QSize canvasSize = {120, 40}) {
    Canvas canvas(canvasSize.width(), canvasSize.height());
    GpFontFamily* family = nullptr;
    GpFont* font = nullptr;
    GpSolidFill* black = nullptr;
    GdipGetGenericFontFamilySansSerif(&family);
    GdipCreateFont(family, 10, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint, &font);
    GdipCreateSolidFill(MakeARGB(255, 0, 0, 0), &black);
    // A length of -1 means that the text runs to its terminating null.
    EXPECT_EQ(GdipDrawString(canvas.Graphics(), text, -1, font, &layout, nullptr, black), Gdiplus::Ok);
    GdipDeleteBrush(black);
    GdipDeleteFont(font);
    GdipDeleteFontFamily(family);
    const QImage& picture = canvas.Picture();
    // Starts null and grows by each inked pixel, so a blank canvas returns a null rectangle. Its
    // right and bottom are the last inked column and row, not one past them.
    QRect ink;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != qRgb(255, 255, 255)) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

TEST(Gdiplus, AStringFromAPointStartsThereOnOneLineUnclipped) {
    // A layout with no width and height sets only the starting point and bounds nothing.
    const QRect ink = StringInk(L"Down: 0.00 kb/s", {10, 5, 0, 0});
    // The checks below would mean nothing for an empty rectangle, so a string that drew no ink
    // ends the test.
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 10);
    // At 96 dots per inch 10 points are about 13.3 pixels; a sixth of that is about 2.2, so ink is
    // expected from near column 12.
    EXPECT_LE(ink.left(), 14);  // a sixth of an em in, as GDI+ lays out
    EXPECT_GE(ink.top(), 5);
    EXPECT_LE(ink.bottom(), 5 + 18);
    EXPECT_GT(ink.width(), 60);
    // Nothing clips or wraps it at the canvas's middle or at a narrow layout's edge.
    const QRect boxed = StringInk(L"Down: 0.00 kb/s", {10, 5, 30, 30});
    EXPECT_LE(boxed.right(), 40);
    EXPECT_GT(boxed.height(), ink.height());
}

TEST(Gdiplus, TheSurfaceGivesThePainterBackAsItWas) {
    QImage image(4, 4, QImage::Format_RGB32);
    QPainter painter(&image);
    // The painter gets settings unlike its defaults, so that a surface which merely reset it would
    // be caught.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QColor(1, 2, 3));
    HDC dc = tovisk::gdi::detail::CreatePaintContext(&painter, QFont());
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(dc, &graphics), Gdiplus::Ok);
    EXPECT_FALSE(painter.testRenderHint(QPainter::Antialiasing));
    GpPen* pen = nullptr;
    GdipCreatePen1(kOpaqueRed, 1.0F, Gdiplus::UnitWorld, &pen);
    // Drawing with a red pen gives the surface a painter pen to undo, not only the antialiasing
    // hint.
    GdipDrawLineI(graphics, pen, 0, 0, 3, 0);
    GdipDeletePen(pen);
    // The painter's settings come back when the surface is deleted, so the checks have to follow
    // this call.
    EXPECT_EQ(GdipDeleteGraphics(graphics), Gdiplus::Ok);
    EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
    EXPECT_EQ(painter.pen().color(), QColor(1, 2, 3));
    tovisk::gdi::detail::DeletePaintContext(dc);
}

TEST(Gdiplus, AMeasuringContextDrawsNothingAndBadCallsSaySo) {
    // A context without a painter has nothing to draw on, yet the fill below still has to return
    // Ok.
    HDC measuring = tovisk::gdi::detail::CreatePaintContext(nullptr, QFont());
    GpGraphics* graphics = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(measuring, &graphics), Gdiplus::Ok);
    GpSolidFill* fill = nullptr;
    GdipCreateSolidFill(kOpaqueRed, &fill);
    EXPECT_EQ(GdipFillRectangleI(graphics, fill, 0, 0, 5, 5), Gdiplus::Ok);
    EXPECT_EQ(GdipDeleteGraphics(graphics), Gdiplus::Ok);
    tovisk::gdi::detail::DeletePaintContext(measuring);

    const GpPoint same{3, 3};
    const GpPoint other{5, 3};
    GpLineGradient* gradient = nullptr;
    GpPen* pen = nullptr;
    GpFontFamily* family = nullptr;
    const Gdiplus::RectF layout{0, 0, 0, 0};
    // The calls run in row order while this array is being built, before the first comparison.
    // NotImplemented for the wide pen is kept apart from InvalidParameter, the answer to the other
    // rows. Each call is expected to fail, so there is nothing from them to delete.
    const struct {
        const char* call;
        GpStatus status;
        GpStatus expected;
    } cases[] = {
        {"surface without context", GdipCreateFromHDC(nullptr, &graphics), Gdiplus::InvalidParameter},
        {"gradient of one point",
         GdipCreateLineBrushI(&same, &same, kOpaqueRed, kOpaqueRed, Gdiplus::WrapModeTile, &gradient),
         Gdiplus::InvalidParameter},
        {"negative pen", GdipCreatePen1(kOpaqueRed, -1.0F, Gdiplus::UnitWorld, &pen),
         Gdiplus::InvalidParameter},
        {"wide pen", GdipCreatePen1(kOpaqueRed, 2.0F, Gdiplus::UnitPoint, &pen), Gdiplus::NotImplemented},
        {"clamped gradient",
         GdipCreateLineBrushI(&same, &other, kOpaqueRed, kOpaqueRed, Gdiplus::WrapModeClamp, &gradient),
         Gdiplus::InvalidParameter},
        {"family without a name", GdipCreateFontFamilyFromName(nullptr, nullptr, &family),
         Gdiplus::InvalidParameter},
        {"fill without surface", GdipFillRectangleI(nullptr, fill, 0, 0, 1, 1), Gdiplus::InvalidParameter},
        {"string without font", GdipDrawString(nullptr, L"x", -1, nullptr, &layout, nullptr, fill),
         Gdiplus::InvalidParameter},
        {"delete nothing", GdipDeleteBrush(nullptr), Gdiplus::InvalidParameter},
    };
    for (const auto& row : cases) {
        // EXPECT lets the loop go on after a mismatch, and the call's name tells which row it was.
        EXPECT_EQ(row.status, row.expected) << row.call;
    }
    // Deleted only now because the rows use it: the fill without a surface needs a valid brush, so
    // that the missing surface is its one fault.
    GdipDeleteBrush(fill);
}

}  // namespace
}  // namespace gdi_test
