/*
 * Builds single-picture QIA and QIB files from raw pixel data, decodes them and compares both the
 * pixels and the reported problems. QIA cases carry RGB565 pixels, QIB cases a Y plane followed by
 * quarter-size U and V planes. Sound files must give their colours back; then a table of single
 * damages is applied to a fresh copy of a small sound file, and each must be named in the report.
 * The expected texts are written for QIA and adapted for QIB.
 */
#include "boardfilefixtures.h"
#include "boardfilespan.h"
#include "engine/readers/boardfilereader.h"
#include "engine/readers/boardfilestill.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Gathers what the reader hands over by frame number; a still comes as picture 1.
Decoded Decode(const QByteArray& file) {
    return DecodeWith(&ReadStillFile, file);
}

QString Lines(const BoardFileReport& r) {
    return r.problems.join(u'\n');
}

// Every pixel of the picture has the colour.
::testing::AssertionResult AllPixels(const QImage& picture, QRgb colour) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The top byte is alpha, which is masked off so that only the colour counts.
            if ((picture.pixel(x, y) & 0xffffff) != (colour & 0xffffff)) {
                return ::testing::AssertionFailure()
                       << "pixel " << x << ", " << y << " is " << std::hex << picture.pixel(x, y);
            }
        }
    }
    // A picture without pixels also ends up here, so callers check the size separately.
    return ::testing::AssertionSuccess();
}

TEST(BoardFileStill, SolidColoursComeBackExactly) {
    struct Case {
        const char* name;
        bool qib;
        int width;
        int height;
        QByteArray raw;
        QRgb colour;
    };
    // These values come back without rounding: the RGB565 channels are fully on or off, and chroma
    // 128 is neutral, which leaves the grey equal to Y.
    const std::vector<Case> cases = {
        {"QIA white", false, 128, 64, SolidRgb565(128, 64, 0xffff), qRgb(255, 255, 255)},
        {"QIA red", false, 128, 64, SolidRgb565(128, 64, 0xf800), qRgb(255, 0, 0)},
        {"QIA green", false, 128, 64, SolidRgb565(128, 64, 0x07e0), qRgb(0, 255, 0)},
        {"QIA blue", false, 128, 64, SolidRgb565(128, 64, 0x001f), qRgb(0, 0, 255)},
        {"QIA black", false, 128, 64, SolidRgb565(128, 64, 0x0000), qRgb(0, 0, 0)},
        {"QIB white", true, 128, 64, SolidYuv420(128, 64, 255, 128, 128), qRgb(255, 255, 255)},
        {"QIB black", true, 128, 64, SolidYuv420(128, 64, 0, 128, 128), qRgb(0, 0, 0)},
        {"QIB grey 20", true, 128, 64, SolidYuv420(128, 64, 20, 128, 128), qRgb(20, 20, 20)},
        {"QIB odd 15 x 7 grey", true, 15, 7, SolidYuv420(15, 7, 77, 128, 128), qRgb(77, 77, 77)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(BuildStillFile(c.qib, c.width, c.height, c.raw));
        EXPECT_TRUE(d.report.Sound()) << qPrintable(Lines(d.report));
        // Stops before at(1), which would throw if no picture had been decoded.
        ASSERT_EQ(d.pictures.size(), 1u);
        EXPECT_EQ(d.pictures.at(1).size(), QSize(c.width, c.height));
        EXPECT_TRUE(AllPixels(d.pictures.at(1), c.colour));
    }
}

TEST(BoardFileStill, OddQibReportsItsOwnSizesAndSpreadsChromaToTheLastColumn) {
    // 15 x 7: Y 105 bytes, U and V 7 x 3; frameBytes 157, rawBytes 147.
    QByteArray raw = SolidYuv420(15, 7, 76, 128, 128);
    // The chroma planes are 7 samples wide, 0 to 6, and U starts right after the 105 Y bytes. Y 76
    // and U 85 are what the split gives for pure red.
    raw[105 + 6] = 85;      // U of the last chroma column, top row
    raw[105 + 21 + 6] = -1; // V 255: pure red as the split makes it
    const QByteArray file = BuildStillFile(true, 15, 7, raw);
    const Decoded d = Decode(file);
    EXPECT_TRUE(d.report.Sound()) << qPrintable(Lines(d.report));
    // The two sizes differ for odd pictures. frameBytes is 15 x 7 x 3 / 2 = 157.5 cut to 157,
    // while rawBytes counts the planes really stored: 105 + 21 + 21 = 147.
    EXPECT_EQ(d.report.fields[3].value, "157");
    EXPECT_EQ(d.report.fields[9].value, "147");
    const QImage& p = d.pictures.at(1);
    // Columns 12, 13 and the leftover column 14 of rows 0 and 1 share that sample; red comes
    // back within rounding of the split's truncation.
    for (const QPoint at : {QPoint(12, 0), QPoint(14, 1)}) {
        // Halving column 14 gives chroma column 7, which does not exist, so the last one, 6, has
        // to serve it as well.
        const QRgb c = p.pixel(at);
        EXPECT_NEAR(qRed(c), 255, 2);
        EXPECT_NEAR(qGreen(c), 0, 2);
        EXPECT_NEAR(qBlue(c), 0, 2);
    }
    // Column 11 belongs to chroma column 5, still neutral, so the red must not spread to the left.
    EXPECT_EQ(p.pixel(11, 0) & 0xffffff, qRgb(76, 76, 76) & 0xffffff);
    // Row 6 halves to chroma row 3, past the last row 2. That row is neutral, so the corner stays
    // grey even though it is in the leftover column.
    EXPECT_EQ(p.pixel(14, 6) & 0xffffff, qRgb(76, 76, 76) & 0xffffff);
}

struct Damage {
    const char* name;
    std::function<void(QByteArray&)> apply;
    bool refreshCrc; // the field alone is wrong; the header CRC matches it
    // Part of a problem line as a QIA file gives it; the test rewrites the sizes for QIB.
    const char* line;
};

// The rows assume a 16 x 8 picture with its payload at offset 64. Changing that size means
// changing the numbers in the texts and in the replacements further down.
const std::vector<Damage> kDamages = {
    {"imageWidth zero", [](QByteArray& f) { SetWord16(f, 4, 0); }, true, "imageWidth is 0"},
    {"imageWidth", [](QByteArray& f) { SetWord16(f, 4, 17); }, true,
     "frameBytes is 256; a 17 x 8 picture needs 272"},
    {"imageHeight zero", [](QByteArray& f) { SetWord16(f, 6, 0); }, true, "imageHeight is 0"},
    {"imageHeight", [](QByteArray& f) { SetWord16(f, 6, 9); }, true,
     "rawBytes is 256; the pixel data of a 16 x 9 picture is 288 bytes"},
    {"frameBytes", [](QByteArray& f) { SetWord32(f, 8, 255); }, true,
     "frameBytes is 255; a 16 x 8 picture needs 256"},
    {"frameTotal", [](QByteArray& f) { SetWord32(f, 12, 2); }, true, "frameTotal is 2, not 1"},
    {"frameIntervalMs", [](QByteArray& f) { SetWord16(f, 16, 33); }, true,
     "frameIntervalMs is 33, not 0"},
    {"tableOffset", [](QByteArray& f) { SetWord16(f, 18, 64); }, true, "tableOffset is 64, not 0"},
    {"dataOffset", [](QByteArray& f) { SetWord32(f, 20, 65); }, true, "dataOffset is 65, not 64"},
    {"dataOffset past the end", [](QByteArray& f) { SetWord32(f, 20, 0xffffffffu); }, true,
     "dataOffset 4294967295 lies past the end"},
    {"payloadBytes short", [](QByteArray& f) { SetWord32(f, 24, Word32(f, 24) - 1); }, true,
     "1 bytes follow the payload"},
    {"payloadBytes long", [](QByteArray& f) { SetWord32(f, 24, 0x7fffffff); }, true,
     "the payload of 2147483647 bytes at offset 64 runs past the end"},
    {"payloadBytes zero", [](QByteArray& f) { SetWord32(f, 24, 0); }, true, "payloadBytes is 0"},
    {"rawBytes", [](QByteArray& f) { SetWord32(f, 28, 255); }, true,
     "rawBytes is 255; the pixel data of a 16 x 8 picture is 256 bytes"},
    {"headerCrc", [](QByteArray& f) { f[32] ^= 1; }, false, "headerCrc is"},
    {"field with a stale CRC", [](QByteArray& f) { SetWord16(f, 16, 1); }, false, "headerCrc is"},
    {"truncated payload", [](QByteArray& f) { f.chop(3); }, false, "runs past the end of the file"},
    {"wrong CRC-32", [](QByteArray& f) { f[f.size() - 1] ^= 0x10; }, false, "payload: CRC-32 is"},
    {"damaged deflate data",
     [](QByteArray& f) {
         // The third and fourth payload bytes. What the inflater stumbles over depends on the
         // compressed bytes, so the row asks only for a problem that concerns the payload.
         f[66] ^= 0x5a;
         f[67] ^= 0x5a;
     },
     false, "payload: "},
    {"short file", [](QByteArray& f) { f.truncate(63); }, false,
     "the file is 63 bytes, shorter than its 64-byte header"},
};

TEST(BoardFileStill, EveryDamageIsNamedAndDecodingSurvivesIt) {
    for (const bool qib : {false, true}) {
        // 16 x 8 pixels: QIA 256 raw bytes; QIB 128 + 2 x 32 = 192.
        const QByteArray raw = qib ? SolidYuv420(16, 8, 90, 100, 150) : SolidRgb565(16, 8, 0x1234);
        const QByteArray sound = BuildStillFile(qib, 16, 8, raw);
        // Without a sound starting point a reported problem would prove nothing about the damage.
        ASSERT_TRUE(ReadStillFile(Span(sound)).Sound());
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(qib ? "QIB " : "QIA ") + damage.name);
            QByteArray file = sound;
            damage.apply(file);
            if (damage.refreshCrc) {
                RefreshHeaderCheck(file);
            }
            // Rows whose text names no pixel size pass through the replacements unchanged. For
            // QIB, 17 x 8 needs 17 x 8 x 3 / 2 = 204 frameBytes, while the raw data of 16 x 9 is
            // 144 + 2 x 8 x 4 = 208, its chroma height being rounded down from 4.5.
            QString line = QString::fromLatin1(damage.line);
            if (qib) {
                // The same fields with the planar sizes.
                line.replace("frameBytes is 256; a 17 x 8 picture needs 272",
                             "frameBytes is 192; a 17 x 8 picture needs 204")
                    .replace("rawBytes is 256; the pixel data of a 16 x 9 picture is 288",
                             "rawBytes is 192; the pixel data of a 16 x 9 picture is 208")
                    .replace("frameBytes is 255; a 16 x 8 picture needs 256",
                             "frameBytes is 255; a 16 x 8 picture needs 192")
                    .replace("rawBytes is 255; the pixel data of a 16 x 8 picture is 256",
                             "rawBytes is 255; the pixel data of a 16 x 8 picture is 192");
            }
            const BoardFileReport report = InspectBoardFile(Span(file));
            EXPECT_FALSE(report.Sound());
            EXPECT_TRUE(AnyLineHolds(report.problems, line)) << qPrintable(Lines(report));
            const Decoded d = Decode(file);
            // A damage may leave no picture at all, and then nothing is checked here. A picture
            // that does come must have the width the damaged header states; its low byte at offset
            // 4 is enough, as the widths used are 0, 16 and 17.
            for (const auto& [n, picture] : d.pictures) {
                EXPECT_EQ(picture.width(), static_cast<std::uint8_t>(file[4]));
            }
        }
    }
}

} // namespace
