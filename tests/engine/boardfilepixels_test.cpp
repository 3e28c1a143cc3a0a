/*
 * Checks pixel arithmetic and the inflating of compressed chunks on values small enough to work
 * out by hand. Split makes Y, U and V from a known colour so that YuvToRgb can be judged by the
 * round trip. The chunk tests pack bytes with DeflateChunk, then inflate them whole, cut short, or
 * against an expected size that is too small.
 */
#include "boardfilefixtures.h"
#include "boardfilespan.h"
#include "engine/readers/boardfilechunk.h"
#include "engine/readers/boardfilepixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(BoardFilePixels, Rgb565WidensEachChannelToItsFullRange) {
    struct Case {
        std::uint16_t value;
        QRgb colour;
    };
    // 0x8410 holds 16, 32 and 16: shifting alone would give 128 three times, while widening to the
    // full range gives 132, 130 and 132.
    for (const Case c : {Case{0xffff, qRgb(255, 255, 255)}, Case{0xf800, qRgb(255, 0, 0)},
                         Case{0x07e0, qRgb(0, 255, 0)}, Case{0x001f, qRgb(0, 0, 255)},
                         Case{0x0000, qRgb(0, 0, 0)}, Case{0x8410, qRgb(132, 130, 132)}}) {
        EXPECT_EQ(Rgb565ToRgb(c.value), c.colour) << std::hex << c.value;
    }
}

TEST(BoardFilePixels, SixBitValuesAreShiftedLeftByTwo) {
    EXPECT_EQ(SixBitToEightBit(0), 0);
    EXPECT_EQ(SixBitToEightBit(1), 4);
    EXPECT_EQ(SixBitToEightBit(63), 252);
    // 64 shifted left by two would be 256, past eight bits, so it saturates instead of wrapping to
    // 0.
    EXPECT_EQ(SixBitToEightBit(64), 255); // only a damaged frame holds it
}

// The still-picture split as the writers make it: single-precision coefficients, products in
// double, truncation, clamping.
struct Yuv {
    int y, u, v;
};
Yuv Split(int r, int g, int b) {
    // The three widened coefficients add up to just over 1, so truncation leaves a grey g at y = g
    // and not g - 1; u and v are then exactly 128.
    const double yd = static_cast<double>(0.299f) * r + static_cast<double>(0.587f) * g +
                      static_cast<double>(0.114f) * b;
    const int y = std::clamp(static_cast<int>(yd), 0, 255);
    const int u = std::clamp(static_cast<int>((b - y) * static_cast<double>(0.565f) + 128), 0, 255);
    const int v = std::clamp(static_cast<int>((r - y) * static_cast<double>(0.713f) + 128), 0, 255);
    return {y, u, v};
}

TEST(BoardFilePixels, YuvBackToRgbUndoesTheSplit) {
    for (int grey = 0; grey < 256; ++grey) {
        const Yuv s = Split(grey, grey, grey);
        ASSERT_EQ(YuvToRgb(s.y, s.u, s.v), qRgb(grey, grey, grey)) << grey;
    }
    // Colours the split does not clip come back within the split's truncation.
    int worst = 0;
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 15) {
            for (int b = 0; b < 256; b += 15) {
                const Yuv s = Split(r, g, b);
                // Chroma at either end may have been clamped. Pure red gives y 76, u 85 and v 255,
                // so it is left out.
                if (s.u == 0 || s.u == 255 || s.v == 0 || s.v == 255) {
                    continue;
                }
                const QRgb c = YuvToRgb(s.y, s.u, s.v);
                worst = std::max({worst, std::abs(qRed(c) - r), std::abs(qGreen(c) - g),
                                  std::abs(qBlue(c) - b)});
            }
        }
    }
    EXPECT_LE(worst, 4);
}

TEST(BoardFilePixels, EnlargingRepeatsEveryPixelInABlock) {
    QImage small(2, 1, QImage::Format_RGB32);
    small.setPixel(0, 0, qRgb(10, 20, 30));
    small.setPixel(1, 0, qRgb(200, 100, 0));
    const QImage big = EnlargeNearest(small, 3);
    ASSERT_EQ(big.size(), QSize(6, 3));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(big.pixel(x, y), small.pixel(x / 3, 0));
        }
    }
    // Factor 0 and a result of 32768 x 32768 pixels, 4 GiB at four bytes each, both give a null
    // image.
    EXPECT_TRUE(EnlargeNearest(small, 0).isNull());
    EXPECT_TRUE(EnlargeNearest(QImage(16384, 16384, QImage::Format_RGB32), 2).isNull());
}

TEST(BoardFileChunk, OutputIsBoundedByTheExpectedSize) {
    // 64 MiB of zeros deflate to about 64 KiB; only 100 bytes are asked for.
    const QByteArray bomb = DeflateChunk(QByteArray(64 << 20, '\0'));
    std::uint64_t handed = 0;
    const ChunkInflation r =
        InflateChunk(Span(bomb), 100,
                     [&](std::uint64_t, const std::uint8_t*, std::size_t size) { handed += size; });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.problem, "inflates to more than 100 bytes");
    // Output may be handed over before the excess is noticed, but not beyond the expected size.
    EXPECT_LE(handed, 100u);
    EXPECT_GE(MaxInflatedBytes(static_cast<std::uint64_t>(bomb.size())), 64u << 20);
}

TEST(BoardFileChunk, CrcMustFollowTheStream) {
    const QByteArray chunk = DeflateChunk(QByteArray("board"));
    const ChunkInflation whole = InflateChunk(Span(chunk), 5);
    EXPECT_TRUE(whole.ok) << qPrintable(whole.problem);
    EXPECT_EQ(whole.usedBytes, static_cast<std::uint64_t>(chunk.size()));
    // Two of the four CRC bytes remain, so the deflate data is still complete here; three bytes of
    // the chunk break off inside the deflate data itself.
    const ChunkInflation cut = InflateChunk(Span(chunk.left(chunk.size() - 2)), 5);
    EXPECT_TRUE(cut.problem.startsWith("no room for the CRC-32")) << qPrintable(cut.problem);
    EXPECT_EQ(InflateChunk(Span(chunk.left(3)), 5).problem,
              "deflate data ends before its last block");
}

} // namespace
