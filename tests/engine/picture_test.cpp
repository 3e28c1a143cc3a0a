/*
 * Tests the picture class from loading to pixel access, together with the split into luma and
 * chroma planes. Most tests paint a small QImage whose right answer can be worked out by hand,
 * wrap it in a Picture and compare pixels. Shrinking is also checked on noise against a slow,
 * exact average computed here. Bad input, such as an unreadable file, an empty crop or a zero
 * size, must give a Picture whose IsValid() is false.
 */
#include "engine/picture/picture.h"

#include "tempfolder.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The fixed seed makes the noise repeatable. C++ leaves the order in which the three draws are
// evaluated open, so no test should expect particular colours from it.
QImage NoiseImage(int width, int height, quint32 seed) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator gen(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qRgb(gen.bounded(256), gen.bounded(256), gen.bounded(256)));
        }
    }
    return image;
}

int Channel(QRgb p, int channel) {
    return channel == 0 ? qRed(p) : channel == 1 ? qGreen(p) : qBlue(p);
}

// The exact box filter: the coverage-weighted mean of the source pixels under target (tx, ty).
double AreaAverage(const QImage& source, int width, int height, int tx, int ty, int channel) {
    // Source pixels per target pixel. From 7 to 3 wide this is 2.333, so target 1 spans 2.333 to
    // 4.667 and takes pixels 2, 3 and 4 with weights 0.667, 1 and 0.667.
    const double sx = double(source.width()) / width;
    const double sy = double(source.height()) / height;
    const double x0 = tx * sx, x1 = (tx + 1) * sx, y0 = ty * sy, y1 = (ty + 1) * sy;
    double sum = 0, weight = 0;
    // Truncation starts at the pixel that holds the span's edge; the height check stops a
    // rounded-up y1 from reaching past the last row.
    for (int y = int(y0); y < source.height() && y < y1; ++y) {
        const double wy = std::min(y1, y + 1.0) - std::max(y0, double(y));
        for (int x = int(x0); x < source.width() && x < x1; ++x) {
            const double wx = std::min(x1, x + 1.0) - std::max(x0, double(x));
            if (wx > 0 && wy > 0) {
                sum += Channel(source.pixel(x, y), channel) * wx * wy;
                weight += wx * wy;
            }
        }
    }
    return sum / weight;
}

// The format is given explicitly, so the bytes can later be stored under a name that says
// something else.
QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(PictureSplit, MatchesTheColourFormulasExactly) {
    struct Case {
        int r, g, b;
        int y, u, v;
    };
    const Case cases[] = {
        {255, 255, 255, 255, 128, 128}, // coefficients sum just over 1: white stays 255
        {255, 0, 0, 76, 85, 255},       // V clamps from 255.6
        {0, 0, 255, 29, 255, 107},      // U clamps from 255.7
        {0, 255, 0, 149, 43, 21},
        {20, 20, 20, 20, 128, 128}, // a grey's luma is its grey
                                    // level
        {30, 30, 30, 30, 128, 128},
        {1, 1, 1, 1, 128, 128},
        {0, 0, 0, 0, 128, 128},
        {0, 255, 255, 178, 171, 1}, // V truncates 1.08 toward zero
        {255, 255, 0, 225, 0, 149}, // U truncates 0.875 toward zero
    };
    for (const Case& c : cases) {
        const std::uint8_t y = LumaOf(c.r, c.g, c.b);
        EXPECT_EQ(y, c.y) << c.r << "," << c.g << "," << c.b;
        // Chroma is computed from one colour channel and the finished 8-bit luma, not from an
        // exact one. For pure red the luma is 76, and U then comes from blue 0 and 76, V from red
        // 255 and 76.
        EXPECT_EQ(ChromaUOf(c.b, y), c.u) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(ChromaVOf(c.r, y), c.v) << c.r << "," << c.g << "," << c.b;
    }
    // Every grey level keeps its value as luma (the float coefficients add up to just over 1).
    for (int level = 0; level < 256; ++level) {
        EXPECT_EQ(LumaOf(level, level, level), level);
    }
}

TEST(PictureSplit, PlanesFollowRowsTopToBottom) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    image.setPixel(2, 0, qRgb(255, 0, 0));
    image.setPixel(0, 1, qRgb(255, 255, 255));
    const YuvPlanes planes = SplitYuv(Picture(image));
    ASSERT_EQ(planes.width, 3);
    ASSERT_EQ(planes.height, 2);
    // One entry per pixel at y * width + x: red at (2, 0) lands at index 2 and white at (0, 1) at
    // index 3. Stored bottom-up, they would be at 5 and 0.
    EXPECT_EQ(planes.y, (std::vector<std::uint8_t>{0, 0, 76, 255, 0, 0}));
    EXPECT_EQ(planes.u, (std::vector<std::uint8_t>{128, 128, 85, 128, 128, 128}));
    EXPECT_EQ(planes.v, (std::vector<std::uint8_t>{128, 128, 255, 128, 128, 128}));
}

TEST(PictureResample, ShrinkingBothSidesAveragesTheCoveredPixels) {
    // A checkerboard halves to flat mid-grey: each target pixel covers two black, two white.
    QImage board(4, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            board.setPixel(x, y, ((x + y) & 1) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
    const Picture half = Picture(board).Resampled(2, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            // The mean of two 0s and two 255s is 127.5, so the tolerance accepts 127 and 128.
            // Picking single pixels would give 0 or 255.
            EXPECT_NEAR(qRed(half.Pixel(x, y)), 127.5, 0.5);
        }
    }

    // Noise at the sizes the writers use, against the exact box filter (non-integer ratios too).
    struct Size {
        int sw, sh, tw, th;
    };
    for (const Size s : {Size{320, 180, 128, 64}, Size{320, 240, 256, 128}, Size{300, 200, 15, 7},
                         Size{7, 5, 3, 2}, Size{640, 480, 128, 64}}) {
        const QImage source = NoiseImage(s.sw, s.sh, 11);
        const Picture scaled = Picture(source).Resampled(s.tw, s.th);
        ASSERT_EQ(scaled.Width(), s.tw);
        ASSERT_EQ(scaled.Height(), s.th);
        double worst = 0;
        for (int y = 0; y < s.th; ++y) {
            for (int x = 0; x < s.tw; ++x) {
                for (int ch = 0; ch < 3; ++ch) {
                    const double exact = AreaAverage(source, s.tw, s.th, x, y, ch);
                    // Keeps the largest single error over all pixels and channels, so one wrong
                    // edge pixel fails the test where a mean error would hide it.
                    worst = std::max(worst, std::fabs(Channel(scaled.Pixel(x, y), ch) - exact));
                }
            }
        }
        // Sampling (nearest or bilinear) of noise would miss by tens of levels.
        EXPECT_LT(worst, 1.6) << s.sw << "x" << s.sh << " -> " << s.tw << "x" << s.th;
    }
}

TEST(PictureResample, EnlargingInterpolatesAndNearestCopies) {
    QImage ramp(2, 1, QImage::Format_RGB32);
    ramp.setPixel(0, 0, qRgb(0, 0, 0));
    ramp.setPixel(1, 0, qRgb(200, 200, 200));
    const Picture smooth = Picture(ramp).Resampled(8, 1);
    // From 2 to 8 pixels each source pixel covers four targets, so the copy switches from 0 to 200
    // at x = 4.
    const Picture nearest = Picture(ramp).Resampled(8, 1, Picture::Resample::Nearest);
    int previous = -1;
    bool between = false;
    for (int x = 0; x < 8; ++x) {
        const int v = qRed(smooth.Pixel(x, 0));
        EXPECT_GE(v, previous) << x; // a ramp stays monotonic
        previous = v;
        // Needed besides the monotonic check, which a plain copy would also pass.
        between = between || (v > 0 && v < 200);
        EXPECT_EQ(qRed(nearest.Pixel(x, 0)), x < 4 ? 0 : 200) << x;
    }
    EXPECT_TRUE(between) << "bilinear enlarging makes intermediate values";
}

TEST(PictureCrop, ClampsTheEdgesToThePicture) {
    QImage image(10, 6, QImage::Format_RGB32);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) {
            // Each pixel stores its own coordinates as its colour, so the first pixel of a crop
            // tells where the crop began.
            image.setPixel(x, y, qRgb(x, y, 0));
        }
    }
    const Picture picture(image);
    struct Case {
        // The right and bottom edges are exclusive: 2 to 5 is 3 wide. They are 64-bit because a
        // case passes 4294967295, which does not fit an int. Each edge is clamped on its own, so
        // -5 to 3 becomes 0 to 3 and keeps a width of 3, not 8.
        qint64 l, t, r, b;
        int x, y, w, h; // expected origin and size; w 0 means invalid
    };
    const Case cases[] = {
        {2, 1, 5, 4, 2, 1, 3, 3},
        {-5, -5, 3, 2, 0, 0, 3, 2},
        {8, 4, 100, 100, 8, 4, 2, 2},
        {0, 0, 10, 6, 0, 0, 10, 6},
        {0, 0, 4294967295LL, 4294967295LL, 0, 0, 10, 6},
        {10, 0, 20, 6, 0, 0, 0, 0}, // wholly outside
        {3, 3, 3, 5, 0, 0, 0, 0},   // zero width
    };
    for (const Case& c : cases) {
        const Picture part = picture.Cropped(c.l, c.t, c.r, c.b);
        if (c.w == 0) {
            EXPECT_FALSE(part.IsValid()) << c.l << "," << c.t;
            continue;
        }
        ASSERT_TRUE(part.IsValid()) << c.l << "," << c.t;
        EXPECT_EQ(part.Width(), c.w);
        EXPECT_EQ(part.Height(), c.h);
        EXPECT_EQ(part.Pixel(0, 0), qRgb(c.x, c.y, 0));
    }
}

TEST(PictureLoad, ReadsBmpAndFallsBackToTheContent) {
    TempFolder t;
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    image.setPixel(4, 2, qRgb(250, 5, 7));
    struct Case {
        const char* name;
        const char* format;
        bool lossless;
    };
    // The names lie about the content on purpose: loading goes by the bytes.
    for (const Case c : {Case{"a.bmp", "BMP", true}, Case{"b.bmp", "PNG", true},
                         Case{"c.png", "JPEG", false}, Case{"e.gif", "PNG", true}}) {
        const QString path = t.Write(c.name, Encoded(image, c.format));
        const Picture loaded = Picture::Load(path);
        ASSERT_TRUE(loaded.IsValid()) << c.name;
        EXPECT_EQ(loaded.Image().format(), QImage::Format_RGB32) << c.name;
        EXPECT_EQ(loaded.Width(), 5) << c.name;
        EXPECT_EQ(loaded.Height(), 3) << c.name;
        // JPEG changes colours, so for it only the size and the pixel format are compared.
        if (c.lossless) {
            EXPECT_EQ(loaded.Pixel(4, 2), qRgb(250, 5, 7)) << c.name;
            EXPECT_EQ(loaded.Pixel(0, 0), qRgb(10, 200, 30)) << c.name;
        }
    }
    // A one-pixel red GIF under a name without an extension.
    const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                       "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b";
    // The data holds zero bytes, so its length must be given; the minus 1 drops the literal's
    // closing zero.
    const Picture fromGif = Picture::Load(t.Write("d", QByteArray(gif, sizeof gif - 1)));
    ASSERT_TRUE(fromGif.IsValid());
    EXPECT_EQ(fromGif.Pixel(0, 0), qRgb(255, 0, 0));

    // Starts with the BMP signature but has no picture behind it, so a matching signature is not
    // enough.
    EXPECT_FALSE(Picture::Load(t.Write("junk.bmp", "BM not a picture")).IsValid());
    EXPECT_FALSE(Picture::Load(t.File("missing.bmp")).IsValid());
    EXPECT_FALSE(Picture::Load(t.Path()).IsValid());
}

TEST(PicturePixels, SetAndGetRoundTripAndDropAlpha) {
    QImage argb(2, 2, QImage::Format_ARGB32);
    argb.fill(qRgba(10, 20, 30, 255));
    Picture picture(argb);
    EXPECT_EQ(picture.Image().format(), QImage::Format_RGB32);
    // The alpha of 0 is dropped without touching the colour: the pixel reads back as opaque (1, 2,
    // 3), not as black.
    picture.SetPixel(1, 1, qRgba(1, 2, 3, 0));
    EXPECT_EQ(picture.Pixel(1, 1), qRgb(1, 2, 3));
    EXPECT_EQ(picture.Pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_FALSE(Picture().IsValid());
    // Resampling an invalid picture, or to a width of 0, gives an invalid picture, so a caller can
    // check once at the end of a chain.
    EXPECT_FALSE(Picture().Resampled(4, 4).IsValid());
    EXPECT_FALSE(picture.Resampled(0, 4).IsValid());
}

} // namespace
