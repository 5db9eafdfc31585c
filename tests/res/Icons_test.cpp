/*
 * Checks the icons first as bytes, where the PNG header must state the expected size, and then as
 * pictures, where colours must show the right signal level. Decode turns a number into an image,
 * BarPaint samples one pixel of a bar, and Classify reduces its colour to one of the paints that
 * the slot table uses. A missing or undecodable icon comes out as a null image, so the tests
 * assert on that before they read pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "res/resource.h"
#include "support/ResourceLookup.h"

namespace {

// Puts the most significant byte first, as PNG stores its numbers, whatever the machine's own byte
// order: 00 00 00 20 gives 32. The caller must ensure that four bytes follow, since the span's
// index is not checked.
std::uint32_t BigEndian(std::span<const unsigned char> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// The signature, then IHDR as the first chunk, read from the bytes the framework will be given.
void ExpectPngOfSize(std::span<const unsigned char> png, std::uint32_t size) {
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, checksum 4),
    // so 33 bytes cover every read below.
    ASSERT_GE(png.size(), 33u);
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    // The chunk's data starts at 8 + 4 + 4 = 16 with the width, followed by the height at 20.
    EXPECT_EQ(BigEndian(png, 16), size);
    EXPECT_EQ(BigEndian(png, 20), size);
}

QImage Decode(int id) {
    const auto* icon = FindResource(ToviskResources()->icons, id);
    if (icon == nullptr) {
        return {};
    }
    QImage image;
    image.loadFromData(icon->png.data(), static_cast<int>(icon->png.size()), "PNG");
    // A null image stays null through the conversion, so a failed load still reaches the caller.
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(Icons, EveryIconIsAPngOfItsSize) {
    std::vector<int> ids = {IDR_MAINFRAME};
    // Relies on the numbers in this range having no gaps, since each one is looked up below; an
    // icon outside it makes the count differ.
    for (int id = IDI_SIGNAL_2G_1; id <= IDI_NO_NETWORK; ++id) {
        ids.push_back(id);
    }
    EXPECT_EQ(ToviskResources()->icons.size(), ids.size());
    for (int id : ids) {
        SCOPED_TRACE(testing::Message() << "icon " << id);
        const auto* icon = FindResource(ToviskResources()->icons, id);
        ASSERT_NE(icon, nullptr);
        // The application icon is the window icon, drawn at 32 pixels; the tray's are 16.
        const std::uint32_t size = id == IDR_MAINFRAME ? 32 : 16;
        ExpectPngOfSize(icon->png, size);
        const QImage image = Decode(id);
        ASSERT_FALSE(image.isNull()) << "not decodable";
        EXPECT_EQ(image.width(), static_cast<int>(size));
    }
}

enum class Paint { Clear, EmptyBar, Green, DarkBlue, LightBlue, Red, Other };

// Lets gtest print a paint by name. The names are indexed by the enum's value, so both lists must
// keep the same order.
std::ostream& operator<<(std::ostream& out, Paint paint) {
    const char* names[] = {"clear", "empty bar", "green", "dark blue", "light blue", "red", "other"};
    return out << names[static_cast<int>(paint)];
}

// The first test that fits decides. Grey counts as an empty bar only when it is partly
// transparent; an opaque grey ends as Other. Among blues the green part separates the two: (0, 60,
// 200) is DarkBlue and (60, 150, 230) is LightBlue.
Paint Classify(QRgb pixel) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel), a = qAlpha(pixel);
    if (a == 0) {
        return Paint::Clear;
    }
    if (a < 255 && r == g && g == b) {
        return Paint::EmptyBar;
    }
    if (a == 255 && g > r + 50 && g > b + 50) {
        return Paint::Green;
    }
    if (a == 255 && b > r + 100 && b > g + 50) {
        return g < 100 ? Paint::DarkBlue : Paint::LightBlue;
    }
    if (a == 255 && r > 180 && g < 80 && b < 80) {
        return Paint::Red;
    }
    return Paint::Other;
}

// Bar i (0 is the shortest) stands on the bottom row, two pixels wide from x = 1 + 3i.
Paint BarPaint(const QImage& image, int bar) {
    // Row 15 is the lowest of a 16-pixel icon, where bars of any height can be sampled; bar 4 is
    // read at x = 13.
    return Classify(image.pixel(1 + 3 * bar, 15));
}

struct SlotRow {
    int id;
    Paint family;
    // How many bars are filled, counted from the shortest. With 0 the family is never compared.
    int level;
};

// Which picture serves which number, from the tray icon's slot table.
const SlotRow kSlots[] = {
    {131, Paint::Green, 1},     {132, Paint::Green, 2},     {133, Paint::Green, 3},
    {134, Paint::Green, 4},     {135, Paint::Green, 5},     {136, Paint::DarkBlue, 1},
    {140, Paint::DarkBlue, 2},  {141, Paint::DarkBlue, 3},  {142, Paint::DarkBlue, 4},
    {143, Paint::DarkBlue, 5},  {144, Paint::LightBlue, 1}, {145, Paint::LightBlue, 2},
    {137, Paint::LightBlue, 3}, {138, Paint::LightBlue, 4}, {139, Paint::LightBlue, 5},
    {146, Paint::EmptyBar, 0},
};

TEST(Icons, EachSignalIconFillsItsLevelInItsFamilysColour) {
    // Levels cannot be computed from the numbers, as dark blue has 136 and then 140 to 143, so the
    // table names each one.
    for (const SlotRow& slot : kSlots) {
        SCOPED_TRACE(testing::Message() << "icon " << slot.id);
        const QImage image = Decode(slot.id);
        ASSERT_FALSE(image.isNull());
        for (int bar = 0; bar < 5; ++bar) {
            // At level 2, bars 0 and 1 must have the family's colour and bars 2 to 4 must be
            // empty.
            EXPECT_EQ(BarPaint(image, bar), bar < slot.level ? slot.family : Paint::EmptyBar)
                << "bar " << bar;
        }
    }
}

TEST(Icons, NoNetworkIconCarriesARedMark) {
    const QImage image = Decode(IDI_NO_NETWORK);
    ASSERT_FALSE(image.isNull());
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Classify demands full opacity for red, so softened edge pixels do not count.
            red += Classify(image.pixel(x, y)) == Paint::Red;
        }
    }
    EXPECT_GE(red, 12);  // a stem and a dot, not a stray pixel
}

}  // namespace
