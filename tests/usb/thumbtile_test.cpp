/*
 * Checks the geometry and the pixels of thumbnail tiles, the two built-in bitmaps and the fit used
 * by the preview. The rectangle functions are tested on sizes alone, then BuildThumbTile is run on
 * solid pictures to see that the pixels land where those rectangles say. The film strip is
 * compared with a drawing made of characters, and the loader's fallback is then compared with that
 * same bitmap.
 */
#include "usb/boardbitmaps.h"
#include "usb/thumbtile.h"

#include "tempfolder.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// QImage::pixel() returns an opaque alpha for RGB32 images, so the constants carry ff in the top
// byte to compare equal.
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;

Picture Solid(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return Picture(image);
}

TEST(UsbThumbTile, PlacesThePictureShrunkAndCentred) {
    // The rest is halved and one is added for the black line at row and column zero. For 320 x 240
    // the height is 78 * 240 / 320 = 58.5, cut to 58, and the top is (78 - 58) / 2 + 1 = 11.
    const struct {
        QSize picture;
        QRect expected;
    } cases[] = {
        {{320, 240}, {1, 11, 78, 58}}, {{40, 30}, {20, 25, 40, 30}},  {{48, 48}, {16, 16, 48, 48}},
        {{78, 78}, {1, 1, 78, 78}},    {{100, 400}, {30, 1, 19, 78}}, {{1, 1}, {39, 39, 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TilePictureRect(c.picture, {78, 78}), c.expected)
            << c.picture.width() << 'x' << c.picture.height();
    }
}

TEST(UsbThumbTile, IsBlackAtRowAndColumnZeroWhiteAroundThePicture) {
    const struct {
        QSize picture;
        // A picture 78 wide starts at column 1, so its last column would be 78, one past the tile;
        // 77 columns remain.
        QRect inside; // where the picture's colour shows (clipped at the tile's edge)
    } cases[] = {
        {{320, 240}, QRect(1, 11, 77, 58)},
        {{40, 30}, QRect(20, 25, 40, 30)},
    };
    for (const auto& c : cases) {
        const QImage tile =
            BuildThumbTile(Solid(c.picture.width(), c.picture.height(), kRed), {78, 78})
                .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(tile.size(), QSize(78, 78));
        for (int y = 0; y < 78; ++y) {
            for (int x = 0; x < 78; ++x) {
                const QRgb expected =
                    x == 0 || y == 0 ? kBlack : (c.inside.contains(x, y) ? kRed : kWhite);
                ASSERT_EQ(tile.pixel(x, y), expected) << x << ',' << y;
            }
        }
    }
}

TEST(UsbThumbTile, KeepsThePictureItselfWhenItFits) {
    // A 40 x 30 picture with a distinct pixel at each corner arrives unscaled.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(kRed);
    image.setPixel(0, 0, 0xff0000ff);
    image.setPixel(39, 29, 0xff00ff00);
    const QImage tile = BuildThumbTile(Picture(image), {78, 78});
    // The picture's origin is (20, 25), so its last pixel (39, 29) lands on (59, 54). A red
    // neighbour at (21, 25) shows that the corner was not smeared by scaling.
    EXPECT_EQ(tile.pixel(20, 25), 0xff0000ffu);
    EXPECT_EQ(tile.pixel(59, 54), 0xff00ff00u);
    EXPECT_EQ(tile.pixel(21, 25), kRed);
}

TEST(UsbBoardBitmaps, FilmStripIsDrawnAsDescribed) {
    // Rows 12 to 34; '#' is RGB(4, 4, 4), '.' white. Every other row is white.
    const char* strip = "...##########################################...";
    const char* holes = ".....##...###...###...###...###...###...###.....";
    const QImage film = FilmStripBitmap();
    ASSERT_EQ(film.size(), QSize(48, 48));
    EXPECT_EQ(film.depth(), 8);
    for (int y = 0; y < 48; ++y) {
        const bool inStrip = y >= 12 && y <= 34;
        const bool holeRow = (y >= 15 && y <= 17) || (y >= 29 && y <= 31);
        const char* row = !inStrip ? nullptr : (holeRow ? holes : strip);
        for (int x = 0; x < 48; ++x) {
            // pixel() looks the index up in the colour table, so the 8-bit bitmap can be compared
            // by colour.
            const QRgb expected = row && row[x] == '#' ? qRgb(4, 4, 4) : kWhite;
            ASSERT_EQ(film.pixel(x, y), expected) << x << ',' << y;
        }
    }
    const QImage background = TileBackgroundBitmap();
    EXPECT_EQ(background.size(), QSize(48, 48));
    EXPECT_EQ(background.depth(), 8);
    EXPECT_EQ(background.convertToFormat(QImage::Format_RGB32), [] {
        QImage white(48, 48, QImage::Format_RGB32);
        white.fill(kWhite);
        return white;
    }());
}

TEST(UsbThumbTile, AMissingOrUndecodableThumbnailGivesThePlaceholder) {
    TempFolder t;
    const QString good = t.File("a.bmp");
    ASSERT_TRUE(Solid(32, 16, kRed).Image().save(good, "BMP"));
    const QString broken = t.Write("b.bmp", "not a picture");
    EXPECT_EQ(LoadThumbnailOrPlaceholder(good).Width(), 32);
    // QImage equality includes the format, so the 8-bit strip is converted before it is compared
    // with the loaded picture.
    const QImage placeholder = FilmStripBitmap().convertToFormat(QImage::Format_RGB32);
    for (const QString& path : {t.File("missing.bmp"), broken}) {
        EXPECT_EQ(LoadThumbnailOrPlaceholder(path).Image(), placeholder) << qPrintable(path);
    }
    EXPECT_EQ(ThumbnailPathOf("/m/clip.QMB"), "/m/clip.bmp");
}

TEST(UsbPreviewFit, ShrinksToTheClientLessFourAndNeverGrows) {
    // Here nothing is added after centring: 48 in 300 gives (296 - 48) / 2 = 124. For 100 x 1000
    // the width is 29.6, cut to 29, and the left edge (296 - 29) / 2 = 133.
    const struct {
        QSize picture;
        QSize client;
        QRect expected;
    } cases[] = {
        {{48, 48}, {300, 300}, {124, 124, 48, 48}},
        {{640, 480}, {300, 300}, {0, 37, 296, 222}},
        {{296, 296}, {300, 300}, {0, 0, 296, 296}},
        {{100, 1000}, {300, 300}, {133, 0, 29, 296}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewPictureRect(c.picture, c.client), c.expected)
            << c.picture.width() << 'x' << c.picture.height();
    }
}

} // namespace
