// clipvane-cli convert to the frame-sequence and still formats, on sources made here by
// ffmpeg's lavfi (movies, an animated GIF, PNG/JPEG/BMP stills).
#include "engine/base/bytes.h"
#include "programrun.h"
#include "rawinflate.h"
#include "tempfolder.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <zlib.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString kCli = QStringLiteral(CLI_PATH);

using CliResult = ProgramRun;

// Runs both ffmpeg, which makes the sources, and the program under test, so either failure can be
// reported with its error output.
CliResult Start(const QString& program, const QStringList& args) {
    return RunProgram(program, args);
}

// Inflates the raw deflate stream at the start of `bytes`, checks the CRC-32 after it and
// returns the data (empty with a failure when broken).
QByteArray Unpack(const QByteArray& bytes, const std::string& what) {
    QByteArray out;
    qsizetype used = 0;
    // used comes back as the length of the deflate stream, which only inflating can tell. The CRC
    // stands right behind it, so four more bytes must exist before they are read.
    if (!InflateRawPrefix(bytes, out, used) || used + 4 > bytes.size()) {
        ADD_FAILURE() << what << ": broken stream";
        return {};
    }
    // The CRC covers the inflated data and not the packed bytes. The inner call with Z_NULL yields
    // the starting value.
    const uLong crc = crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(out.constData()),
                            static_cast<uInt>(out.size()));
    EXPECT_EQ(GetLe32(reinterpret_cast<const std::uint8_t*>(bytes.constData() + used)), crc)
        << what;
    return out;
}

struct Sequence {
    std::string magic;
    int width = 0, height = 0, interval = 0;
    std::uint32_t frameBytes = 0, frameTotal = 0;
    std::vector<QByteArray> frames; // inflated; empty for a missing frame
};

// Reads a header of 64 bytes, a table with one packed length per frame, and then the chunks. The
// table holds no positions: a chunk starts where the lengths before it add up to, counted from the
// start given at byte 20 of the header.
Sequence ReadSequence(const QByteArray& file) {
    Sequence s;
    // A shorter file would have the header read past its end. The empty result then also fails the
    // caller's comparisons.
    if (file.size() < 64) {
        ADD_FAILURE() << "file of " << file.size() << " bytes";
        return s;
    }
    const auto* h = reinterpret_cast<const std::uint8_t*>(file.constData());
    s.magic.assign(file.constData(), 4);
    // QMA2 stores the packed lengths in 16 bits, the other sequence format in 32.
    const int entryBytes = s.magic == "QMA2" ? 2 : 4;
    s.width = GetLe16(h + 4);
    s.height = GetLe16(h + 6);
    s.frameBytes = GetLe32(h + 8);
    s.frameTotal = GetLe32(h + 12);
    s.interval = GetLe16(h + 16);
    qsizetype at = GetLe32(h + 20);
    // The second condition keeps the table inside the file when the header's count is too large:
    // with entries of four bytes, frame i needs 64 + (i + 1) * 4 bytes. In that case frames ends
    // up shorter than frameTotal.
    for (std::uint32_t i = 0; i < s.frameTotal && 64 + (i + 1) * entryBytes <= file.size(); ++i) {
        const std::uint32_t entry =
            entryBytes == 2 ? GetLe16(h + 64 + 2 * i) : GetLe32(h + 64 + 4 * i);
        // A length of 0 means that the frame has no chunk. An empty array is still added, so that
        // frames[i] remains frame i, and the position does not move.
        s.frames.push_back(entry ? Unpack(file.mid(at, entry), "chunk " + std::to_string(i))
                                 : QByteArray());
        EXPECT_EQ(s.frames.back().size(), entry ? qsizetype(s.frameBytes) : 0) << i;
        at += entry;
    }
    // The last chunk has to end exactly with the file, so stray bytes behind it fail as well as a
    // cut one.
    EXPECT_EQ(at, file.size());
    return s;
}

struct Still {
    std::string magic;
    int width = 0, height = 0;
    QByteArray pixels;
};

Still ReadStill(const QByteArray& file) {
    Still s;
    if (file.size() < 64) {
        ADD_FAILURE() << "file of " << file.size() << " bytes";
        return s;
    }
    const auto* h = reinterpret_cast<const std::uint8_t*>(file.constData());
    s.magic.assign(file.constData(), 4);
    s.width = GetLe16(h + 4);
    s.height = GetLe16(h + 6);
    // The length at byte 24 counts all that follows the header, the CRC included; the one at byte
    // 28 counts the pixels after inflating.
    EXPECT_EQ(GetLe32(h + 24), std::uint32_t(file.size() - 64));
    s.pixels = Unpack(file.mid(64), "payload");
    EXPECT_EQ(qsizetype(GetLe32(h + 28)), s.pixels.size());
    return s;
}

// The sources are made once for the suite, because nearly all of them need a run of ffmpeg, and
// the tests only read them. Without ffmpeg sources_ stays null; SetUp then skips each test before
// its body could call Source.
class FramesEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ffmpeg_ = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg_.isEmpty()) {
            return;
        }
        sources_ = new QTemporaryDir;
        const QString lavfi = QStringLiteral("lavfi");
        struct Make {
            const char* name;
            QStringList args;
        };
        const Make makes[] = {
            {"movie.mp4",
             {"-f", "lavfi", "-i", "testsrc=size=320x180:rate=30:duration=2", "-pix_fmt",
              "yuv420p"}},
            {"anim.gif", {"-f", "lavfi", "-i", "testsrc=size=160x120:rate=10:duration=4"}},
            {"red.png",
             {"-f", "lavfi", "-i", "color=c=red:size=64x48,format=rgb24", "-frames:v", "1"}},
            {"red.bmp",
             {"-f", "lavfi", "-i", "color=c=red:size=64x48,format=rgb24", "-frames:v", "1"}},
            {"red.jpg",
             {"-f", "lavfi", "-i", "color=c=red:size=64x48,format=rgb24", "-frames:v", "1", "-q:v",
              "2"}},
            {"grey20.png",
             {"-f", "lavfi", "-i", "color=c=0x141414:size=64x48,format=rgb24", "-frames:v", "1"}},
        };
        for (const Make& m : makes) {
            const QString path = sources_->filePath(QString::fromLatin1(m.name));
            const CliResult r =
                Start(ffmpeg_, QStringList{"-v", "error", "-y"} + m.args + QStringList{path});
            if (r.exitCode != 0) {
                ADD_FAILURE() << "could not make " << m.name << ": " << qPrintable(r.err);
            }
        }
        // Four quadrants at 640 x 480, previewed at scale 500.
        QImage quadrants(640, 480, QImage::Format_RGB32);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                // The lower half counts 2 and the right half 1: x = 400, y = 100 gives 0 * 2 + 1,
                // the second colour.
                quadrants.setPixel(x, y, kQuadrant[(y >= 240) * 2 + (x >= 320)]);
            }
        }
        quadrants.save(sources_->filePath(QStringLiteral("quadrants.png")), "PNG");
    }
    static void TearDownTestSuite() {
        // Deleting the object removes the folder with the sources. It is also fine on the null
        // pointer left when ffmpeg was not found.
        delete sources_;
        sources_ = nullptr;
    }
    void SetUp() override {
        if (ffmpeg_.isEmpty()) {
            GTEST_SKIP() << "ffmpeg is needed to make the sources";
        }
    }

    static QString Source(const char* name) {
        return sources_->filePath(QString::fromLatin1(name));
    }

    // The number of frames clipvane-cli probe reports for a source.
    static std::uint32_t ProbedFrames(const QString& source) {
        const CliResult r = Start(kCli, {"probe", source});
        // The label is eight characters long, hence at + 8, and section() cuts at the end of the
        // line. A missing label or an unreadable number gives 0, which the lower bounds in the
        // test then catch.
        const qsizetype at = r.out.indexOf(QLatin1String("frames: "));
        return at < 0 ? 0 : r.out.mid(at + 8).section(u'\n', 0, 0).toUInt();
    }

    CliResult Convert(const QString& source, const QString& output,
                      const QStringList& options = {}) {
        return Start(kCli, QStringList{"convert", source, output} + options);
    }

    // Each channel uses only bits that RGB565 keeps: 0xf8 >> 3 is 31 and 0xfc >> 2 is 63. Nothing
    // is lost in the conversion, so the crop test can compare for equality.
    static constexpr QRgb kQuadrant[4] = {0xfff80000, 0xff00fc00, 0xff0000f8, 0xfff8fcf8};
    static inline QString ffmpeg_;
    static inline QTemporaryDir* sources_ = nullptr;
    TempFolder out;
};

TEST_F(FramesEndToEnd, MoviesAndAnimatedGifsBecomeFrameSequences) {
    const std::uint32_t movieFrames = ProbedFrames(Source("movie.mp4"));
    const std::uint32_t gifFrames = ProbedFrames(Source("anim.gif"));
    // Two seconds at 30 fps are 60 frames and four at 10 fps are 40. One frame fewer is accepted,
    // and the probed counts then serve as expected values below.
    ASSERT_GE(movieFrames, 59u);
    ASSERT_GE(gifFrames, 39u);
    struct Case {
        const char* source;
        const char* output;
        QStringList options;
        const char* magic;
        int width, height;
        std::uint32_t frameBytes, frameTotal;
        // In milliseconds, cut to a whole number: 1000 / 30 gives 33. The 256 x 128 board has 66
        // with half the frames, which keeps the playing time.
        int interval;
    };
    // The frame sizes follow from the board: QMA2 has three bytes a pixel, 128 * 64 * 3 = 24576,
    // and QMD1 four, 128 * 64 * 4 = 32768. The 15 x 7 board needs only 15 * 7 * 4 = 420 bytes but
    // has 512; all the sizes here are multiples of 512.
    const Case cases[] = {
        {"movie.mp4", "m.qma", {}, "QMA2", 128, 64, 24576, movieFrames, 33},
        {"movie.mp4", "m.qmd", {}, "QMD1", 128, 64, 32768, movieFrames, 33},
        {"movie.mp4",
         "wide.qma",
         {"--modules", "16x8"},
         "QMA2",
         256,
         128,
         98304,
         movieFrames / 2,
         66},
        // 2 s at 30 fps written at 10 fps: 20 frames of 100 ms.
        {"movie.mp4",
         "odd.qmd",
         {"--modules", "5x1", "--module-size", "3x7", "--fps", "10", "--crop", "100,50,60,30"},
         "QMD1",
         15,
         7,
         512,
         20,
         100},
        {"anim.gif", "g.qma", {"--fps", "10"}, "QMA2", 128, 64, 24576, gifFrames, 100},
        // 4 s of GIF at 10 fps written at 30 fps: each frame three times, 120 frames of 33 ms.
        {"anim.gif", "g30.qmd", {}, "QMD1", 128, 64, 32768, 120, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const QString output = out.File(c.output);
        const CliResult r = Convert(Source(c.source), output, c.options);
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
        const Sequence s = ReadSequence(out.Read(c.output));
        EXPECT_EQ(s.magic, c.magic);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.frameBytes, c.frameBytes);
        EXPECT_EQ(s.frameTotal, c.frameTotal);
        EXPECT_EQ(s.interval, c.interval);
        for (std::size_t i = 0; i < s.frames.size(); ++i) {
            // ReadSequence accepts a frame without a chunk, so a gap in the sequence shows only
            // here.
            EXPECT_FALSE(s.frames[i].isEmpty()) << "frame " << i;
        }
        // Thirty or more preview frames: the 30th is the thumbnail beside the output.
        const QImage thumbnail(output.chopped(4) + QStringLiteral(".bmp"));
        EXPECT_FALSE(thumbnail.isNull());
    }
}

TEST_F(FramesEndToEnd, FrameContentIsThePreviewScaledToTheBoard) {
    // The movie's first frame made by ffmpeg at the preview size, scaled as the writer does.
    const QString first = out.File("first.bmp");
    const CliResult made = Start(ffmpeg_, {"-v", "error", "-y", "-i", Source("movie.mp4"),
                                           "-frames:v", "1", "-s", "320x180", first});
    ASSERT_EQ(made.exitCode, 0) << qPrintable(made.err);
    const QImage expected = QImage(first)
                                .convertToFormat(QImage::Format_RGB32)
                                .scaled(128, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    ASSERT_EQ(Convert(Source("movie.mp4"), out.File("m.qmd")).exitCode, 0);
    const Sequence s = ReadSequence(out.Read("m.qmd"));
    ASSERT_FALSE(s.frames.empty());
    const auto* px = reinterpret_cast<const std::uint8_t*>(s.frames[0].constData());
    double difference = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x, px += 4) {
            const QRgb e = expected.pixel(x, y);
            // A pixel is blue, green, red and a zero byte, with six bits to a channel. The
            // expected values have eight, so they are shifted right by two: 255 becomes 63.
            difference += std::abs(px[0] - (qBlue(e) >> 2)) + std::abs(px[1] - (qGreen(e) >> 2)) +
                          std::abs(px[2] - (qRed(e) >> 2));
            EXPECT_EQ(px[3], 0);
        }
    }
    // Mean over channels, in 6-bit steps; a wrong crop, order or scale gives several steps.
    EXPECT_LT(difference / (128 * 64 * 3), 0.5);
}

TEST_F(FramesEndToEnd, StillsBecomeQiaAndQibExactly) {
    struct Case {
        const char* source;
        const char* output;
        QStringList options;
        // Five bits of red, six of green, five of blue. Grey 20 gives 20 >> 3 = 2, 20 >> 2 = 5 and
        // 2 again, so 0x1000 + 0xa0 + 2 = 0x10a2.
        std::uint16_t rgb565; // QIA
        // Full-range values: pure red has Y = 0.299 * 255, about 76. A grey has the neutral 128 in
        // both U and V.
        int y, u, v;          // QIB
    };
    // The filter rows use a grey of 20. Level 30 turns it black, while level 20 keeps it, so a
    // pixel exactly at the level survives.
    const Case cases[] = {
        {"red.png", "r.qia", {}, 0xf800, 0, 0, 0},
        {"red.bmp", "r.qib", {}, 0, 76, 85, 255},
        {"grey20.png", "g.qia", {}, 0x10a2, 0, 0, 0},
        {"grey20.png", "f.qia", {"--filter", "30"}, 0x0000, 0, 0, 0},
        {"grey20.png", "f.qib", {"--filter", "30"}, 0, 0, 128, 128},
        {"grey20.png", "k.qib", {"--filter", "20"}, 0, 20, 128, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const QString output = out.File(c.output);
        const CliResult r = Convert(Source(c.source), output, c.options);
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
        const Still s = ReadStill(out.Read(c.output));
        EXPECT_EQ(s.width, 128);
        EXPECT_EQ(s.height, 64);
        const bool qia = QString::fromLatin1(c.output).endsWith(QLatin1String(".qia"));
        EXPECT_EQ(s.magic, qia ? "QIA1" : "QIB1");
        if (qia) {
            ASSERT_EQ(s.pixels.size(), 128 * 64 * 2);
            const auto* p = reinterpret_cast<const std::uint8_t*>(s.pixels.constData());
            for (int i = 0; i < 128 * 64; ++i) {
                // ASSERT stops at the first wrong pixel instead of reporting up to 8192 of them.
                ASSERT_EQ(GetLe16(p + 2 * i), c.rgb565) << i;
            }
        } else {
            // One Y for each pixel, then the U plane and the V plane at half the width and height:
            // 8192 + 2048 + 2048 = 12288 bytes.
            QByteArray expected(128 * 64, char(c.y));
            expected += QByteArray(64 * 32, char(c.u)) + QByteArray(64 * 32, char(c.v));
            EXPECT_EQ(s.pixels, expected);
        }
        // A still's thumbnail is its only preview frame.
        EXPECT_TRUE(QFileInfo(output.chopped(4) + QStringLiteral(".bmp")).isFile());
    }

    // JPEG is lossy: red stays red.
    ASSERT_EQ(Convert(Source("red.jpg"), out.File("j.qia")).exitCode, 0);
    const Still jpeg = ReadStill(out.Read("j.qia"));
    ASSERT_EQ(jpeg.pixels.size(), 128 * 64 * 2);
    // Row 32, column 64 of the 128 x 64 board is pixel 32 * 128 + 64 = 4160, at two bytes a pixel.
    const std::uint16_t centre = GetLe16(
        reinterpret_cast<const std::uint8_t*>(jpeg.pixels.constData()) + 2 * (32 * 128 + 64));
    // Exact red would be 31, 0 and 0; the margins leave room for what JPEG changes.
    EXPECT_GE(centre >> 11, 29);
    EXPECT_LE((centre >> 5) & 63, 6);
    EXPECT_LE(centre & 31, 3);
}

TEST_F(FramesEndToEnd, TheCropIsGivenInPreviewPixels) {
    struct Case {
        const char* crop;
        std::vector<QRgb> expected; // the 2 x 2 board
    };
    // No crop and 0,0,320,240 must give the same board, so the preview measures 320 x 240, half
    // the source each way. Taken in source pixels, that crop would cover only the top left
    // quadrant and give red four times.
    const Case cases[] = {
        {nullptr, {kQuadrant[0], kQuadrant[1], kQuadrant[2], kQuadrant[3]}},
        {"0,0,320,240", {kQuadrant[0], kQuadrant[1], kQuadrant[2], kQuadrant[3]}},
        {"160,120,160,120", {kQuadrant[3], kQuadrant[3], kQuadrant[3], kQuadrant[3]}},
        {"0,120,160,120", {kQuadrant[2], kQuadrant[2], kQuadrant[2], kQuadrant[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crop ? c.crop : "whole");
        // One module of 2 x 2 pixels leaves one board pixel for each quadrant, 8 bytes in all.
        QStringList options{"--modules", "1x1", "--module-size", "2x2"};
        if (c.crop) {
            options << "--crop" << c.crop;
        }
        ASSERT_EQ(Convert(Source("quadrants.png"), out.File("q.qia"), options).exitCode, 0);
        const Still s = ReadStill(out.Read("q.qia"));
        ASSERT_EQ(s.pixels.size(), 8);
        for (int i = 0; i < 4; ++i) {
            const QRgb q = c.expected[i];
            const auto value = static_cast<std::uint16_t>(
                ((qRed(q) >> 3) << 11) | ((qGreen(q) >> 2) << 5) | (qBlue(q) >> 3));
            EXPECT_EQ(GetLe16(reinterpret_cast<const std::uint8_t*>(s.pixels.constData()) + 2 * i),
                      value)
                << i;
        }
    }
}

TEST_F(FramesEndToEnd, MoviesAndStillsRefuseTheOthersFormats) {
    struct Case {
        const char* source;
        const char* output;
        const char* mentions;
    };
    // An animated GIF counts as a movie here, so it is refused for a still format just like the
    // MP4.
    for (const Case c :
         {Case{"movie.mp4", "a.qia", "is a movie"}, Case{"anim.gif", "a.qib", "is a movie"},
          Case{"red.png", "a.qma", "still picture"}, Case{"red.jpg", "a.qmd", "still picture"}}) {
        SCOPED_TRACE(c.output);
        // With an earlier file under the output's name, a refusal that came only after opening or
        // removing it would show.
        out.Write(c.output, "previous output");
        const CliResult r = Convert(Source(c.source), out.File(c.output));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.mentions))) << qPrintable(r.err);
        EXPECT_EQ(out.Read(c.output), "previous output");
    }
    // A job that fails keeps the previous output.
    out.Write("keep.qma", "previous output");
    const CliResult r = Convert(Source("movie.mp4"), out.File("keep.qma"), {"--fps", "0"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(out.Read("keep.qma"), "previous output");
}

} // namespace
