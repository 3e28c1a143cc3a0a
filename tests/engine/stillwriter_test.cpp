/*
 * Runs the two still-picture writers on small generated images and checks the bytes they put on
 * disk. Each test saves a PNG through StillJob, builds parameters from it, runs a writer and,
 * where the run should succeed, usually parses the output with ReadStill, which checks the header
 * and inflates the payload before the test compares its own fields. Source has to run before
 * Params, because Params takes its crop from the media size that Source records. Both layouts
 * write to the same out.qia, so a result must be read before the next writer replaces it. The
 * later tests cover filler bytes, work files, progress calls and failures.
 */
#include "engine/writers/stillwriter.h"

#include "boardjob.h"
#include "engine/base/crc16.h"
#include "qmbreadonlyfolder.h"

#include <QDirIterator>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The layout is chosen by the writer called here and not by the parameters: Params sets
// BoardFormat::Qia for both, and the Yuv420 case still expects the magic QIB1.
Outcome Write(StillLayout layout, const ConvertParams& params, const WriterContext& context) {
    return layout == StillLayout::Rgb565 ? WriteQiaFile(params, context)
                                         : WriteQibFile(params, context);
}

const char* NameOf(StillLayout layout) {
    return layout == StillLayout::Rgb565 ? "QIA" : "QIB";
}

// The header fields widened to 32 bits. They start at zero, so a file too short to parse gives a
// zeroed record with empty pixels.
struct StillFile {
    QByteArray header;
    std::string magic;
    std::uint32_t width = 0, height = 0, frameBytes = 0, frameTotal = 0, interval = 0;
    std::uint32_t tableOffset = 0, dataOffset = 0, payloadBytes = 0, rawBytes = 0, crc = 0;
    QByteArray pixels; // the payload inflated
};

// Reads a still file and checks its CRC and its payload on the way.
StillFile ReadStill(const QByteArray& file) {
    // Non-fatal checks are used throughout because gtest's ASSERT macros need a function that
    // returns void, and this one returns the record.
    StillFile s;
    if (file.size() < 64) {
        ADD_FAILURE() << "file of " << file.size() << " bytes";
        return s;
    }
    s.header = file.left(64);
    // The fixed header is 64 bytes, little-endian: magic at 0, width and height at 4 and 6, four
    // sizes and counts in between, CRC at 32 and filler from 34. The bytes are read as unsigned so
    // that values of 0x80 and above are not sign-extended.
    const auto* h = reinterpret_cast<const std::uint8_t*>(file.constData());
    s.magic.assign(file.constData(), 4);
    s.width = GetLe16(h + 4);
    s.height = GetLe16(h + 6);
    s.frameBytes = GetLe32(h + 8);
    s.frameTotal = GetLe32(h + 12);
    s.interval = GetLe16(h + 16);
    s.tableOffset = GetLe16(h + 18);
    s.dataOffset = GetLe32(h + 20);
    s.payloadBytes = GetLe32(h + 24);
    s.rawBytes = GetLe32(h + 28);
    s.crc = GetLe16(h + 32);
    // The CRC covers bytes 0 to 31, that is, the fields before it. It includes neither itself nor
    // the filler.
    EXPECT_EQ(s.crc, Crc16Xmodem(h, 32));
    // A still is one frame with no interval and no frame table, so its data begins straight after
    // the header.
    EXPECT_EQ(s.frameTotal, 1u);
    EXPECT_EQ(s.interval, 0u);
    EXPECT_EQ(s.tableOffset, 0u);
    EXPECT_EQ(s.dataOffset, 64u);
    EXPECT_EQ(qsizetype(s.payloadBytes), file.size() - 64) << "the payload ends the file";
    // Words 17 to 31 are bytes 34 to 63, the rest of the header after the CRC. Each has its top
    // bit clear, hence the limit of 32767.
    for (int word = 17; word < 32; ++word) {
        EXPECT_LE(GetLe16(h + 2 * word), 32767u) << "filler word " << word;
    }
    // The payload runs from byte 64 to the end of the file. Its inflated length must agree with
    // the raw size in the header, which ties the two together for each test that calls this.
    s.pixels = UnpackDeflateWithCrc(file.mid(64), "payload");
    EXPECT_EQ(qsizetype(s.rawBytes), s.pixels.size());
    return s;
}

// Adds to BoardJob a source picture, parameters that match it and a look at what is left in the
// work folder. Each case builds a new one, so changes to its paths or media do not carry over.
class StillJob : public BoardJob {
public:
    // PNG content whatever the name says: loading goes by the bytes.
    QString Source(const QImage& image, const QString& name = QStringLiteral("pics/logo.png")) {
        // The name may hold a subfolder, so its parent is made first. The explicit "PNG" overrides
        // the extension, which lets big.bmp hold PNG data and lets a name without an extension be
        // saved at all.
        const QString path = temp.File(name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(image.save(path, "PNG")) << qPrintable(path);
        media.width = image.width();
        media.height = image.height();
        media.frameCount = 1;
        // Scale is in thousandths, so 1000 means the preview is as large as the source. A test
        // that wants another scale must set it after this call.
        media.previewScale = 1000;
        return path;
    }

    ConvertParams Params(const QString& source, int across, int down, int moduleWidth,
                         int moduleHeight) const {
        ConvertParams p;
        p.sourcePath = source;
        p.outputPath = temp.File("out.qia");
        p.modulesAcross = across;
        p.modulesDown = down;
        p.moduleWidth = static_cast<std::uint32_t>(moduleWidth);
        p.moduleHeight = static_cast<std::uint32_t>(moduleHeight);
        // The default crop is the whole picture as the preview shows it. It is right only at scale
        // 1000; the crop test sets its own rectangle after changing the scale.
        p.crop.width = static_cast<std::uint32_t>(media.width);
        p.crop.height = static_cast<std::uint32_t>(media.height);
        p.format = BoardFormat::Qia;
        return p;
    }

    // Everything below the work folder, which a finished job leaves empty.
    QStringList WorkLeftovers() const {
        QStringList found;
        // Hidden entries and subfolders count as leftovers too, so an empty list means that
        // nothing at all remains. A folder that does not exist also gives an empty list.
        QDirIterator it(paths.clipTempFolder,
                        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            found << it.next();
        }
        return found;
    }
};

// The index counts pixels, row after row without padding, at two bytes each: index 15 reads bytes
// 30 and 31. There is no range check, so the caller must know the size.
std::uint16_t Rgb565At(const QByteArray& pixels, int index) {
    return GetLe16(reinterpret_cast<const std::uint8_t*>(pixels.constData()) + 2 * index);
}

TEST(StillWriter, HeaderSizesFollowTheBoardAndLayout) {
    struct Case {
        StillLayout layout;
        int across, down, moduleWidth, moduleHeight;
        std::uint32_t width, height, frameBytes, rawBytes;
    };
    // Board size is modules times module size, such as 5 x 3 = 15 by 1 x 7 = 7. For Yuv420 the two
    // sizes can differ: frameBytes is 105 x 3 / 2 = 157 rounded down, while rawBytes counts what
    // is stored, 105 luma plus two planes of 7 x 3. At 1 x 1 the chroma planes are empty and one
    // byte remains.
    const Case cases[] = {
        {StillLayout::Rgb565, 8, 4, 16, 16, 128, 64, 16384, 16384},
        {StillLayout::Yuv420, 8, 4, 16, 16, 128, 64, 12288, 12288}, // 8192 + 2 x 2048
        {StillLayout::Rgb565, 5, 1, 3, 7, 15, 7, 210, 210},
        {StillLayout::Yuv420, 5, 1, 3, 7, 15, 7, 157, 147}, // 105 + 2 x 21
        {StillLayout::Yuv420, 1, 1, 1, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << NameOf(c.layout) << " " << c.width << "x" << c.height);
        StillJob job;
        // The picture has another size and shape than each board, so the header has to take its
        // sizes from the modules and not from the source.
        const QString source = job.Source(SolidImage(200, 100, qRgb(90, 140, 30)));
        const ConvertParams p = job.Params(source, c.across, c.down, c.moduleWidth, c.moduleHeight);
        const Outcome outcome = Write(c.layout, p, job.Context());
        ASSERT_TRUE(outcome.ok) << qPrintable(outcome.detail);
        const StillFile s = ReadStill(job.temp.Read("out.qia"));
        EXPECT_EQ(s.magic, c.layout == StillLayout::Rgb565 ? "QIA1" : "QIB1");
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.frameBytes, c.frameBytes);
        EXPECT_EQ(s.rawBytes, c.rawBytes);
    }
}

TEST(StillWriter, EncodesSolidColoursExactly) {
    struct Case {
        const char* what;
        QRgb colour;
        std::uint16_t rgb565;
        int y, u, v;
    };
    // Grey 20 shows the packing: 20 >> 3 is 2 and 20 >> 2 is 5, so the value is 2 << 11 | 5 << 5 |
    // 2 = 0x10a2. Greys have both chroma values at 128. Luma spans the full range, from 0 for
    // black to 255 for white.
    const Case cases[] = {
        {"white", qRgb(255, 255, 255), 0xffff, 255, 128, 128},
        {"red", qRgb(255, 0, 0), 0xf800, 76, 85, 255},
        {"grey 20", qRgb(20, 20, 20), 0x10a2, 20, 128, 128},
        {"black", qRgb(0, 0, 0), 0x0000, 0, 128, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StillJob job;
        const QString source = job.Source(SolidImage(50, 30, c.colour));
        const ConvertParams p = job.Params(source, 2, 1, 4, 4); // 8 x 4 pixels
        ASSERT_TRUE(WriteQiaFile(p, job.Context()).ok);
        const StillFile qia = ReadStill(job.temp.Read("out.qia"));
        // 32 pixels at two bytes each. The check is fatal because the loop below indexes the
        // buffer.
        ASSERT_EQ(qia.pixels.size(), 64);
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ(Rgb565At(qia.pixels, i), c.rgb565) << i;
        }
        ASSERT_TRUE(WriteQibFile(p, job.Context()).ok);
        const StillFile qib = ReadStill(job.temp.Read("out.qia"));
        // The planes follow one another, Y then U then V: 32 luma bytes, then 4 x 2 = 8 bytes for
        // each chroma plane.
        QByteArray expected(32, char(c.y));
        expected += QByteArray(8, char(c.u)) + QByteArray(8, char(c.v));
        EXPECT_EQ(qib.pixels, expected);
    }
}

TEST(StillWriter, QibAveragesChromaOverTwoByTwoAndDropsTheOddEdge) {
    // A 3 x 3 board from a 3 x 3 picture: the top-left 2 x 2 block gives the one U and V value.
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    image.setPixel(0, 0, qRgb(0, 0, 255)); // U 255, V 107
    image.setPixel(1, 0, qRgb(0, 0, 0));   // U 128, V 128
    image.setPixel(0, 1, qRgb(255, 0, 0)); // U 85,  V 255
    image.setPixel(1, 1, qRgb(0, 255, 0)); // U 43,  V 21
    image.setPixel(2, 0, qRgb(0, 0, 255)); // the odd column and row take no part
    image.setPixel(2, 2, qRgb(255, 0, 0));
    StillJob job;
    const QString source = job.Source(image);
    // Board and picture have the same size, so pixels pass through one to one and the averages can
    // be worked out by hand.
    const ConvertParams p = job.Params(source, 1, 1, 3, 3);
    ASSERT_TRUE(WriteQibFile(p, job.Context()).ok);
    const StillFile s = ReadStill(job.temp.Read("out.qia"));
    // The two sizes differ again on an odd board: 9 luma and 2 chroma bytes are stored, though the
    // frame size says 13.
    EXPECT_EQ(s.frameBytes, 13u); // 27 / 2
    EXPECT_EQ(s.rawBytes, 11u);
    // Luma row by row: blue 29, black 0, blue 29, then red 76, green 149, white, then white,
    // white, red. The length is given because the second byte is zero and would end a plain C
    // string.
    const QByteArray y("\x1d\x00\x1d\x4c\x95\xff\xff\xff\x4c", 9);
    EXPECT_EQ(s.pixels.left(9), y);
    // Both sums are 511, and 511 / 4 is 127.75. The expected 127 shows that the average is cut off
    // and not rounded to 128.
    EXPECT_EQ(static_cast<std::uint8_t>(s.pixels[9]), (255 + 128 + 85 + 43) / 4);   // 127
    EXPECT_EQ(static_cast<std::uint8_t>(s.pixels[10]), (107 + 128 + 255 + 21) / 4); // 127
}

TEST(StillWriter, FilterBlackensPixelsDarkerThanTheLevel) {
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(qRgb(30, 30, 30));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            image.setPixel(x, y, qRgb(20, 20, 20));
        }
    }
    struct Case {
        int enabled, level;
        bool leftBlack;
    };
    // The comparison is strict: level 30 blackens grey 20 but leaves grey 30, level 20 leaves grey
    // 20 alone, and level 31 takes both halves. Level 0 changes nothing, and a disabled filter
    // ignores its level.
    for (const Case c : {Case{1, 30, true}, Case{0, 30, false}, Case{1, 0, false},
                         Case{1, 20, false}, Case{1, 31, true}}) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " level " << c.level);
        StillJob job;
        const QString source = job.Source(image);
        ConvertParams p = job.Params(source, 2, 1, 8, 8); // 16 x 8, left half grey 20
        p.filter = {c.enabled != 0, c.level};
        ASSERT_TRUE(WriteQiaFile(p, job.Context()).ok);
        const StillFile qia = ReadStill(job.temp.Read("out.qia"));
        const bool rightBlack = c.enabled && c.level > 30;
        // Pixels 0 and 15 are the two ends of the first row of 16, far from the seam in the middle
        // where scaling could mix the greys.
        EXPECT_EQ(Rgb565At(qia.pixels, 0), c.leftBlack ? 0 : 0x10a2);
        EXPECT_EQ(Rgb565At(qia.pixels, 15), rightBlack ? 0 : 0x18e3);
        ASSERT_TRUE(WriteQibFile(p, job.Context()).ok);
        const StillFile qib = ReadStill(job.temp.Read("out.qia"));
        EXPECT_EQ(static_cast<std::uint8_t>(qib.pixels[0]), c.leftBlack ? 0 : 20);
        EXPECT_EQ(static_cast<std::uint8_t>(qib.pixels[15]), rightBlack ? 0 : 30);
        // Luma takes 16 x 8 = 128 bytes, so U starts at 128 and V at 128 + 32. A blackened pixel
        // must have neutral chroma of 128, since zero there would show as a colour.
        EXPECT_EQ(static_cast<std::uint8_t>(qib.pixels[128]), 128); // U of the black block
        EXPECT_EQ(static_cast<std::uint8_t>(qib.pixels[128 + 32]), 128);
    }
}

TEST(StillWriter, MapsThePreviewCropToSourcePixels) {
    // 640 x 480 in four coloured quadrants, previewed at scale 500 (320 x 240).
    QImage image(640, 480, QImage::Format_RGB32);
    // The channel values are multiples of 8 for red and blue and of 4 for green, so RGB565 keeps
    // them without loss.
    const QRgb quadrant[4] = {qRgb(248, 0, 0), qRgb(0, 252, 0), qRgb(0, 0, 248),
                              qRgb(248, 252, 248)};
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            image.setPixel(x, y, quadrant[(y >= 240) * 2 + (x >= 320)]);
        }
    }
    struct Case {
        std::uint32_t x, y, w, h;
        std::vector<QRgb> expected; // the 2 x 2 board, rows top to bottom
    };
    // At scale 500 a preview coordinate stands for twice as many source pixels: 160,120 with size
    // 160 x 120 becomes 320,240 with size 320 x 240, the bottom right quadrant. The last crop
    // starts at source row 240 and runs past both edges, so it is cut to the bottom half and both
    // board rows show the same two colours.
    const Case cases[] = {
        {0, 0, 320, 240, {quadrant[0], quadrant[1], quadrant[2], quadrant[3]}}, // the whole source
        {160, 120, 160, 120, {quadrant[3], quadrant[3], quadrant[3], quadrant[3]}},
        {160, 0, 160, 120, {quadrant[1], quadrant[1], quadrant[1], quadrant[1]}},
        {0, 120, 1000, 1000, {quadrant[2], quadrant[3], quadrant[2], quadrant[3]}}, // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        StillJob job;
        const QString source = job.Source(image, QStringLiteral("pics/big.bmp"));
        job.media.previewScale = 500;
        ConvertParams p = job.Params(source, 1, 1, 2, 2);
        p.crop.x = c.x;
        p.crop.y = c.y;
        p.crop.width = c.w;
        p.crop.height = c.h;
        ASSERT_TRUE(WriteQiaFile(p, job.Context()).ok);
        const StillFile s = ReadStill(job.temp.Read("out.qia"));
        for (int i = 0; i < 4; ++i) {
            const QRgb q = c.expected[i];
            // Packs the expected colour independently of the writer: five bits of red, six of
            // green, five of blue.
            const std::uint16_t value = static_cast<std::uint16_t>(
                ((qRed(q) >> 3) << 11) | ((qGreen(q) >> 2) << 5) | (qBlue(q) >> 3));
            EXPECT_EQ(Rgb565At(s.pixels, i), value) << i;
        }
    }
}

TEST(StillWriter, FillerIsRandomAndOutsideTheChecksum) {
    StillJob job;
    const QString source = job.Source(SolidImage(40, 20, qRgb(1, 2, 3)));
    const ConvertParams p = job.Params(source, 8, 4, 16, 16);
    // Fixed seeds make the two runs repeatable, and different ones make their filler differ.
    BoardRandom first(1);
    BoardRandom second(2);
    ASSERT_TRUE(WriteStillFile(p, job.Context(), StillLayout::Yuv420, first).ok);
    const StillFile a = ReadStill(job.temp.Read("out.qia"));
    ASSERT_TRUE(WriteStillFile(p, job.Context(), StillLayout::Yuv420, second).ok);
    const StillFile b = ReadStill(job.temp.Read("out.qia"));
    // The first 34 bytes include the CRC, so equal bytes here with different filler after them
    // show that the filler does not enter the checksum.
    EXPECT_EQ(a.header.left(34), b.header.left(34));
    EXPECT_NE(a.header.mid(34), b.header.mid(34));
}

TEST(StillWriter, WorkFilesStayOutOfTheSourceFolder) {
    StillJob job;
    const QString source = job.Source(SolidImage(40, 20, qRgb(200, 100, 0)));
    // The operator's own files that share the source's base name.
    job.temp.Write("pics/logo.bin", "user data");
    job.temp.Write("pics/logo.qzp", "more user data");
    const ConvertParams p = job.Params(source, 8, 4, 16, 16);
    {
        // The source folder is read-only for the conversion itself, so a job that needed to create
        // a file beside the picture would not succeed there.
        ReadOnlyFolder readOnly(job.temp.File("pics"));
        const Outcome outcome = WriteQiaFile(p, job.Context());
        ASSERT_TRUE(outcome.ok) << qPrintable(outcome.detail);
    }
    EXPECT_EQ(job.temp.Read("pics/logo.bin"), "user data");
    EXPECT_EQ(job.temp.Read("pics/logo.qzp"), "more user data");
    EXPECT_TRUE(job.WorkLeftovers().isEmpty()) << qPrintable(job.WorkLeftovers().join(u' '));

    // A source without an extension in a folder with a dot: nothing lands beside the folder.
    const QString bare = job.Source(SolidImage(40, 20, qRgb(0, 100, 200)), "b.c/pic");
    ASSERT_TRUE(WriteQibFile(job.Params(bare, 8, 4, 16, 16), job.Context()).ok);
    EXPECT_EQ(QDir(job.temp.Path()).entryList(QDir::Files), QStringList{"out.qia"});
    EXPECT_EQ(QDir(job.temp.File("b.c")).entryList(QDir::Files), QStringList{"pic"});
}

TEST(StillWriter, StepsTheProgressToTheEnd) {
    StillJob job;
    const QString source = job.Source(SolidImage(40, 20, qRgb(200, 100, 0)));
    ASSERT_TRUE(WriteQiaFile(job.Params(source, 8, 4, 16, 16), job.Context()).ok);
    // The whole list is compared, so order and repeats matter: 999/999 comes twice, and stop must
    // be the last call.
    const std::vector<std::string> expected{"creep 2", "0/800",   "800/850", "850/900", "900/950",
                                            "950/999", "999/999", "999/999", "stop"};
    EXPECT_EQ(job.progress.calls, expected);
}

// A source that neither Qt nor ffmpeg reads: the failure quotes ffmpeg's own error line.
TEST(StillWriter, ASourceNoReaderTakesNamesFfmpegsCause) {
    StillJob job;
    // This test relies on a real ffmpeg found on the PATH, since it checks the program's own
    // wording.
    job.paths.ffmpegPath = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // A valid source is made first so that the folder and the media sizes exist. Only then is the
    // path pointed at a file of junk, which leaves the content as the one thing wrong.
    ConvertParams p = job.Params(job.Source(SolidImage(40, 20, qRgb(200, 100, 0))), 8, 4, 16, 16);
    p.sourcePath = job.temp.Write("pics/x.png", "junk");
    const Outcome outcome = Write(StillLayout::Rgb565, p, job.Context());
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.detail.contains(QStringLiteral("(ffmpeg: "))) << qPrintable(outcome.detail);
    EXPECT_TRUE(outcome.detail.contains(QStringLiteral("Invalid data found")))
        << qPrintable(outcome.detail);
}

TEST(StillWriter, FailuresWriteNothingAndKeepThePreviousOutput) {
    // The true command exits with success and writes nothing, which stands for a packer that
    // reports no error but leaves no output.
    const QString doesNothing = QStandardPaths::findExecutable(QStringLiteral("true"));
    struct Case {
        const char* what;
        // Receives a job and parameters that would succeed and spoils one thing in them, either a
        // path or media value in the job or a field in the parameters.
        std::function<void(StillJob&, ConvertParams&)> breakIt;
        const char* mentions;
        bool progressed; // whether the run got as far as its progress steps
    };
    // The sizes are one past what the header's 16-bit width and height can hold: 1024 x 64 =
    // 65536. Those two cases, the zero scale and the missing work folder are refused before any
    // progress call; the others fail during the run.
    const Case cases[] = {
        {"source not a picture",
         [](StillJob& job, ConvertParams& p) {
             p.sourcePath = job.temp.Write("pics/x.png", "junk");
         },
         "load", true},
        {"qzip missing",
         [](StillJob& job, ConvertParams&) { job.paths.qzipPath = job.temp.File("no-qzip"); },
         "start", true},
        {"qzip leaves nothing",
         [doesNothing](StillJob& job, ConvertParams&) { job.paths.qzipPath = doesNothing; },
         "empty", true},
        {"output folder missing",
         [](StillJob& job, ConvertParams& p) { p.outputPath = job.temp.File("none/out.qia"); },
         "No such file or directory", true},
        {"crop outside the picture",
         [](StillJob&, ConvertParams& p) {
             p.crop.x = 5000;
             p.crop.width = 10;
         },
         "crop", true},
        {"65536 pixels wide",
         [](StillJob&, ConvertParams& p) {
             p.modulesAcross = 1024;
             p.moduleWidth = 64;
         },
         "65535", false},
        {"65536 pixels high",
         [](StillJob&, ConvertParams& p) {
             p.modulesDown = 1024;
             p.moduleHeight = 64;
         },
         "65535", false},
        {"preview scale 0", [](StillJob& job, ConvertParams&) { job.media.previewScale = 0; },
         "scale", false},
        {"work folder missing",
         [](StillJob& job, ConvertParams&) { QDir(job.paths.clipTempFolder).removeRecursively(); },
         "work folder", false},
    };
    for (const Case& c : cases) {
        for (const StillLayout layout : {StillLayout::Rgb565, StillLayout::Yuv420}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << NameOf(layout));
            StillJob job;
            const QString source = job.Source(SolidImage(40, 20, qRgb(200, 100, 0)));
            ConvertParams p = job.Params(source, 8, 4, 16, 16);
            // The old output must be in place before the case is broken and run, so that the
            // checks below can tell an untouched file from one emptied or replaced.
            job.temp.Write("out.qia", "previous output");
            c.breakIt(job, p);
            const Outcome outcome = Write(layout, p, job.Context());
            EXPECT_FALSE(outcome.ok);
            EXPECT_TRUE(outcome.detail.contains(QLatin1String(c.mentions), Qt::CaseInsensitive))
                << qPrintable(outcome.detail);
            EXPECT_EQ(job.temp.Read("out.qia"), "previous output");
            // Only files directly in the top folder are listed, so a partial output left next to
            // out.qia would show up here.
            EXPECT_EQ(QDir(job.temp.Path()).entryList(QDir::Files), QStringList{"out.qia"});
            EXPECT_EQ(job.progress.calls.empty(), !c.progressed);
            // A run that has begun its progress must also end it on failure, or the display would
            // be left running.
            if (c.progressed) {
                EXPECT_EQ(job.progress.calls.back(), "stop");
            }
            EXPECT_TRUE(job.WorkLeftovers().isEmpty());
        }
    }
}

} // namespace
