// The frame-sequence pixels: blue, green, red as six-bit values, with and without the board's
// colour table, three or four bytes a pixel.
#include "engine/picture/picture.h"
#include "engine/writers/boardpixels.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(BoardPixels, EveryChannelValueLandsInItsByteThroughTheTable) {
    // Each channel runs through all 256 values in its own order, on two rows.
    QImage image(256, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int v = y == 0 ? x : 255 - x;
            image.setPixel(x, y, qRgb(v, (v * 7 + 3) % 256, (v * 13 + 100) % 256));
        }
    }
    const Picture picture(image);
    // A different gamma and gain per channel, so a channel read through another's table shows.
    const ColourLut lut(ColourCorrection{true, {1.5, 2.5, 3.5}, 90, {100, 80, 60}});
    const SixBitTable table(lut);
    for (const bool corrected : {false, true}) {
        for (const int bytesPerPixel : {3, 4}) {
            const ColourLut expected = corrected ? lut : ColourLut();
            std::vector<std::uint8_t> pixels(7, 0xee); // resized over what was there
            if (corrected) {
                LayOutBoardPixels(picture, table, bytesPerPixel, pixels);
            } else {
                LayOutBoardPixels(picture, bytesPerPixel, pixels);
            }
            ASSERT_EQ(pixels.size(), std::size_t(256 * 2 * bytesPerPixel));
            for (int i = 0; i < 256 * 2; ++i) {
                const QRgb c = image.pixel(i % 256, i / 256);
                const std::uint8_t* at = pixels.data() + i * bytesPerPixel;
                const auto where = ::testing::Message()
                                   << "pixel " << i << (corrected ? ", corrected" : "") << ", "
                                   << bytesPerPixel << " bytes";
                ASSERT_EQ(at[0], expected.Blue(qBlue(c)) >> 2) << where;
                ASSERT_EQ(at[1], expected.Green(qGreen(c)) >> 2) << where;
                ASSERT_EQ(at[2], expected.Red(qRed(c)) >> 2) << where;
                if (bytesPerPixel == 4) {
                    ASSERT_EQ(at[3], 0) << where;
                }
            }
        }
    }
}

} // namespace
