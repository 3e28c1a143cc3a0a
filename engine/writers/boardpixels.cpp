/*
 * Turns a picture into the packed board pixels that are later compressed. The two public overloads
 * differ only in the channel object they pass down: TopSixBits shifts each value, SixBitTable
 * looks it up. LayOutAnySize then picks the loop built for the pixel size, and LayOut fills the
 * caller's buffer, which can be reused from frame to frame.
 */
#include "engine/writers/boardpixels.h"

#include "engine/picture/picture.h"

namespace {

// Every pixel's blue, green and red through `channels`, kBytes per pixel; the loop is made for
// each pixel size so that no test of it runs per pixel.
template <int kBytes, typename Channels>
void LayOut(const Picture& picture, const Channels& channels, std::vector<std::uint8_t>& pixels) {
    const int width = picture.Width();
    const int height = picture.Height();
    // The casts come first so that the product is formed in std::size_t rather than int. Rows are
    // packed without padding: 3 x 2 pixels at 3 bytes give 18 bytes.
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytes);
    std::uint8_t* at = pixels.data();
    for (int y = 0; y < height; ++y) {
        const QRgb* row = picture.Row(y);
        for (int x = 0; x < width; ++x) {
            const QRgb colour = row[x];
            // A QRgb is 0xAARRGGBB, and its alpha is dropped. Without a table 0xff804020 gives
            // blue 0x20 >> 2 = 8, green 16 and red 32.
            at[0] = channels.Blue(colour & 0xff);
            at[1] = channels.Green((colour >> 8) & 0xff);
            at[2] = channels.Red((colour >> 16) & 0xff);
            if constexpr (kBytes == 4) {
                // Written each time, since resize leaves the old bytes of a reused buffer in
                // place.
                at[3] = 0;
            }
            at += kBytes;
        }
    }
}

template <typename Channels>
void LayOutAnySize(const Picture& picture, const Channels& channels, int bytesPerPixel,
                   std::vector<std::uint8_t>& pixels) {
    if (bytesPerPixel == 4) {
        LayOut<4>(picture, channels, pixels);
    } else {
        LayOut<3>(picture, channels, pixels);
    }
}

// The channels without a table: only the two low bits go.
struct TopSixBits {
    static std::uint8_t Blue(std::uint32_t value) { return static_cast<std::uint8_t>(value >> 2); }
    static std::uint8_t Green(std::uint32_t value) { return static_cast<std::uint8_t>(value >> 2); }
    static std::uint8_t Red(std::uint32_t value) { return static_cast<std::uint8_t>(value >> 2); }
};

} // namespace

SixBitTable::SixBitTable(const ColourLut& lut) {
    for (int value = 0; value < 256; ++value) {
        // The correction sees all eight bits and the shift comes last: a corrected value of 130 is
        // stored as 32.
        blue_[value] = static_cast<std::uint8_t>(lut.Blue(value) >> 2);
        green_[value] = static_cast<std::uint8_t>(lut.Green(value) >> 2);
        red_[value] = static_cast<std::uint8_t>(lut.Red(value) >> 2);
    }
}

void LayOutBoardPixels(const Picture& picture, int bytesPerPixel,
                       std::vector<std::uint8_t>& pixels) {
    LayOutAnySize(picture, TopSixBits(), bytesPerPixel, pixels);
}

void LayOutBoardPixels(const Picture& picture, const SixBitTable& table, int bytesPerPixel,
                       std::vector<std::uint8_t>& pixels) {
    LayOutAnySize(picture, table, bytesPerPixel, pixels);
}
