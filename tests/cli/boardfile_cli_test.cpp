// clipvane-cli info and decode: on files built here from their layouts, and on files that
// clipvane-cli convert made from sources that ffmpeg's lavfi generates here.
#include "boardfilefixtures.h"
#include "engine/readers/boardfileqmb.h"
#include "imagedifference.h"
#include "programrun.h"
#include "tempfolder.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks how the program reads board files, from two sides. One fixture writes small files byte by
// byte, so that a chosen field, checksum or chunk can be damaged and the exact complaint compared.
// The other has ffmpeg generate movies and stills, converts them, decodes the results and measures
// how far the pictures lie from ffmpeg's own scaling. Those tests are skipped when ffmpeg is not
// installed. Both sides look at exit codes and printed text, where 1 means a problem in a file and
// 2 a wrong command line.
const QString kCli = QStringLiteral(CLI_PATH);

using CliRun = ProgramRun;

CliRun Start(const QString& program, const QStringList& args) {
    return RunProgram(program, args);
}

CliRun Cli(const QStringList& args) {
    return Start(kCli, args);
}

// Sorting by name gives frame order because the numbers are padded with zeros. A folder that does
// not exist gives an empty list, so callers check the count.
QStringList Pngs(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

// ---- Files built from the layouts --------------------------------------------------------

class BoardFileCli : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so file names may repeat between
    // tests.
    TempFolder folder;
};

TEST_F(BoardFileCli, InfoListsFieldsAndEndsWithOkOrOneLinePerProblem) {
    const QString good =
        folder.Write("good.qma", BuildFrameSequenceFile(false, 16, 8, {SixBitFrame(16, 8, 3, 1)}));
    // Gets three separate faults: a payload checksum that no longer fits, a frame interval that a
    // still must not have, and a header checksum left over from before that change. Each has to be
    // reported on its own line.
    QByteArray broken = BuildStillFile(true, 16, 8, SolidYuv420(16, 8, 50, 128, 128));
    broken[broken.size() - 1] ^= 1; // the payload's CRC-32
    SetWord16(broken, 16, 5);       // frameIntervalMs, leaving the header CRC stale
    const QString bad = folder.Write("bad.qib", broken);

    const CliRun one = Cli({"info", good});
    EXPECT_EQ(one.exitCode, 0) << qPrintable(one.out);
    EXPECT_TRUE(one.out.startsWith("file: " + good + "\nmagic: QMA2\nimageWidth: 16\n"))
        << qPrintable(one.out);
    EXPECT_TRUE(one.out.endsWith("\nok\n")) << qPrintable(one.out);

    // A bad or absent file must not end the run: each file gets its own block, and one problem is
    // enough to make the exit code 1.
    const CliRun both = Cli({"info", good, bad, folder.File("absent.qmb")});
    EXPECT_EQ(both.exitCode, 1);
    // A blank line separates the blocks. Splitting there removes the newline after the first "ok",
    // which is why the check below ends without one.
    const QStringList blocks = both.out.split("\n\n");
    ASSERT_EQ(blocks.size(), 3) << qPrintable(both.out);
    EXPECT_TRUE(blocks[0].endsWith("\nok"));
    const QStringList badLines = blocks[1].split(u'\n');
    EXPECT_TRUE(badLines.contains("frameIntervalMs: 5"));
    EXPECT_TRUE(badLines.contains("problem: frameIntervalMs is 5, not 0"));
    // The checksums depend on the file's bytes, so only their form is matched. Counting the
    // matches also catches a line printed twice.
    EXPECT_TRUE(badLines
                    .filter(QRegularExpression("^problem: headerCrc is 0x[0-9A-F]{4}; bytes 0 "
                                               "to 31 give 0x[0-9A-F]{4}$"))
                    .size() == 1)
        << qPrintable(blocks[1]);
    EXPECT_TRUE(badLines.filter("problem: payload: CRC-32 is").size() == 1);
    EXPECT_FALSE(badLines.contains("ok"));
    EXPECT_TRUE(blocks[2].contains("problem: cannot read the file"));
}

TEST_F(BoardFileCli, InfoRejectsWhatIsNoBoardFileAndWrongCommandLines) {
    const QString text = folder.Write("notes.qma", "hello, board");
    const QString empty = folder.Write("empty.qmb", {});
    const CliRun r = Cli({"info", text, empty});
    EXPECT_EQ(r.exitCode, 1);
    // The four bytes are "hell", the start of the text, in hexadecimal.
    EXPECT_TRUE(r.out.contains("problem: not a board file: it begins with 68656c6c"));
    EXPECT_TRUE(r.out.contains("problem: the file is empty"));
    EXPECT_EQ(Cli({"info"}).exitCode, 2);
    EXPECT_EQ(Cli({"info", "--all", text}).exitCode, 2);
    EXPECT_EQ(Cli({"decode", text}).exitCode, 2);
    // The file is no board file either, which alone would give exit code 1. Getting 2 shows that
    // the scale is checked before the file's content.
    for (const char* scale : {"0", "65", "two"}) {
        EXPECT_EQ(Cli({"decode", text, folder.File("out"), "--scale", scale}).exitCode, 2) << scale;
    }
}

TEST_F(BoardFileCli, DecodeWritesEveryFrameEnlargedAndSkipsADamagedOne) {
    QList<QByteArray> frames;
    for (int i = 0; i < 3; ++i) {
        frames.append(SixBitFrame(16, 8, 4, i));
    }
    // The picture is 15 x 7 while the stored frames are 16 x 8, so decoding has to drop the last
    // column and row. Enlarged 3 times that gives 45 x 21, not 48 x 24.
    QByteArray file = BuildFrameSequenceFile(true, 15, 7, frames);
    const QString sound = folder.Write("clip.qmd", file);
    const QString out = folder.File("frames");
    const CliRun r = Cli({"decode", sound, out, "--scale", "3"});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains("wrote 3 pictures to"));
    EXPECT_TRUE(r.out.contains("6-bit values shifted left by 2, enlarged 3 times"));
    ASSERT_EQ(Pngs(out), QStringList({"frame_0001.png", "frame_0002.png", "frame_0003.png"}));
    const QImage first(out + "/frame_0001.png");
    EXPECT_EQ(first.size(), QSize(45, 21));
    // Pixel (1, 0) of frame 1 fills the block from (3, 0) to (5, 2).
    const auto* p = reinterpret_cast<const std::uint8_t*>(frames[0].constData()) + 4;
    // Looks at the far corner of the block, so enlarging must repeat the pixel and not blend it
    // with its neighbour. The mask leaves alpha out of the comparison.
    EXPECT_EQ(first.pixel(5, 2) & 0xffffff, qRgb(p[2] << 2, p[1] << 2, p[0] << 2) & 0xffffff);

    // Damage frame 2's chunk: it is reported and left out, the others are written.
    const int chunk1 =
        static_cast<std::uint8_t>(file[64]) | (static_cast<std::uint8_t>(file[65]) << 8);
    // Chunks start at byte 80, so this lands 8 bytes into the second one. With a first chunk of
    // 400 bytes it changes byte 488.
    file[80 + chunk1 + 8] ^= 0x55;
    const QString damaged = folder.Write("damaged.qmd", file);
    const QString out2 = folder.File("damaged");
    const CliRun d = Cli({"decode", damaged, out2});
    EXPECT_EQ(d.exitCode, 1);
    EXPECT_TRUE(d.err.contains("problem: frame 2: ")) << qPrintable(d.err);
    // The third picture keeps its number, so a gap in the names shows which frame is absent.
    EXPECT_EQ(Pngs(out2), QStringList({"frame_0001.png", "frame_0003.png"}));
}

// Uses one file of each kind: a frame sequence, a still and a stream. Shortened files must be
// refused with a message; files with a changed header byte only have to give a consistent answer.
TEST_F(BoardFileCli, DecodeSurvivesEveryKindOfDamage) {
    // Truncated at every length, and with every header byte flipped: never a crash or a hang.
    const QList<QByteArray> sound = {
        BuildFrameSequenceFile(false, 16, 8, {SixBitFrame(16, 8, 3, 0)}),
        BuildStillFile(false, 16, 8, SolidRgb565(16, 8, 0xf800)),
        BuildQmbFile(true, 16, 8, FakeAccessUnits({200, 100, 120}, 16, 8)),
    };
    for (const QByteArray& file : sound) {
        // The lengths lie around the places where a reader moves on: nothing, within and just
        // after the 4-byte magic, one short of the 64-byte header, the bare header, a little
        // beyond it, and one byte short of the whole.
        for (const int cut : {0, 3, 4, 40, 63, 64, 70, static_cast<int>(file.size()) - 1}) {
            const QString path = folder.Write("cut.bin", file.left(cut));
            const CliRun r = Cli({"decode", path, folder.File("cut")});
            EXPECT_EQ(r.exitCode, 1) << cut << qPrintable(r.err);
            EXPECT_TRUE(r.err.contains("problem: ")) << cut;
        }
        // Begins after the magic, so the file is still recognised for what it is, and steps
        // through 20 header positions from 4 to 61.
        for (int at = 4; at < 64; at += 3) {
            QByteArray flipped = file;
            flipped[at] ^= 0xa5;
            const QString path = folder.Write("flip.bin", flipped);
            const CliRun r = Cli({"info", path});
            // Not each header byte is bound to matter, so either verdict is accepted as long as
            // the exit code and the last line agree.
            EXPECT_EQ(r.exitCode, r.out.endsWith("\nok\n") ? 0 : 1) << at;
            // Decoding may succeed or fail here; only -1 is ruled out.
            EXPECT_NE(Cli({"decode", path, folder.File("flip")}).exitCode, -1) << at;
        }
    }
}

// ---- Round trips through convert ---------------------------------------------------------

class BoardFileRoundTrip : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running, so the bodies can use `ffmpeg` without
    // checking it.
    void SetUp() override {
        ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty()) {
            GTEST_SKIP() << "ffmpeg is needed to make the sources";
        }
    }

    // Generates a source file. The output path comes last because ffmpeg applies the options
    // before it to that output, and -y stops it from asking before it overwrites a file.
    QString Make(const QString& name, const QStringList& lavfiArgs) {
        const QString path = folder.File(name);
        const CliRun r =
            Start(ffmpeg, QStringList{"-v", "error", "-y"} + lavfiArgs + QStringList{path});
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
        return path;
    }

    // The source's frames scaled to the board by ffmpeg (averaging the pixels each target pixel
    // covers, as the writers' resampling does when shrinking): ref_0001.png onward.
    QStringList Reference(const QString& source, int width, int height, const QString& name) {
        const QString dir = folder.File(name);
        // ffmpeg does not create the folder for numbered pictures itself.
        QDir().mkpath(dir);
        const CliRun r =
            Start(ffmpeg, {"-v", "error", "-i", source, "-vf",
                           QStringLiteral("scale=%1:%2:flags=area").arg(width).arg(height),
                           dir + "/ref_%04d.png"});
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
        QStringList paths;
        for (const QString& n : Pngs(dir)) {
            paths.append(dir + '/' + n);
        }
        return paths;
    }

    // Converts, checks that info finds the output sound, decodes it; the decoded pictures.
    QStringList ConvertAndDecode(const QString& source, const QString& output,
                                 const QStringList& options = {}) {
        const CliRun c = Cli(QStringList{"convert", source, output} + options);
        EXPECT_EQ(c.exitCode, 0) << qPrintable(c.err);
        const CliRun i = Cli({"info", output});
        EXPECT_EQ(i.exitCode, 0) << qPrintable(i.out);
        EXPECT_TRUE(i.out.endsWith("\nok\n")) << qPrintable(i.out);
        const QString dir = output + "-decoded";
        const CliRun d = Cli({"decode", output, dir});
        EXPECT_EQ(d.exitCode, 0) << qPrintable(d.err);
        QStringList paths;
        for (const QString& n : Pngs(dir)) {
            paths.append(dir + '/' + n);
        }
        return paths;
    }

    QString ffmpeg;
    TempFolder folder;
};

// Mean absolute difference over all decoded frames against the reference frame each was made
// from; `skipped` source frames lie before the first decoded one.
double SequenceDifference(const QStringList& decoded, const QStringList& reference, int skipped) {
    double sum = 0;
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        sum += MeanAbsoluteDifference(
            QImage(decoded[i]).convertToFormat(QImage::Format_RGB32),
            QImage(reference[skipped + i]).convertToFormat(QImage::Format_RGB32));
    }
    // An empty result counts as the largest possible difference, so it fails any limit and avoids
    // a division by zero.
    return decoded.isEmpty() ? 255 : sum / static_cast<double>(decoded.size());
}

TEST_F(BoardFileRoundTrip, MoviesComeBackCloseToTheSourceScaledToTheBoard) {
    // A moving test picture, 2 s at 30 frames per second, on the default 128 x 64 board.
    const QString source =
        Make("clip.mp4", {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=30:duration=2",
                          "-pix_fmt", "yuv420p"});
    const QStringList reference = Reference(source, 128, 64, "reference");
    // 2 seconds at 30 frames per second. The count of cut pictures below is worked out from this
    // number.
    ASSERT_EQ(reference.size(), 60);
    struct Case {
        const char* output;
        QStringList options;
        double limit; // mean absolute difference per channel value, 0 to 255
    };
    // Measured against ffmpeg's area scaling: QMA and QMD 4.47 (6-bit values shown shifted
    // left by 2, so 1.5 lower on average, and a different resampler); QMB and QMC1 4.41 (the
    // H.264 encode at the board size).
    const std::vector<Case> cases = {
        {"clip.qma", {}, 6.0},
        {"clip.qmd", {}, 6.0},
        {"clip.qmb", {}, 6.5},
        {"clipc1.qmb", {"--qmc1"}, 6.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const QStringList decoded = ConvertAndDecode(source, folder.File(c.output), c.options);
        ASSERT_FALSE(decoded.isEmpty());
        // Keeps the subtraction below from going negative, which would index before the start of
        // the reference list.
        ASSERT_LE(decoded.size(), reference.size());
        // The stream container starts at its second header, so its first pictures are cut.
        const int skipped = static_cast<int>(reference.size() - decoded.size());
        if (QString(c.output).endsWith(".qmb")) {
            EXPECT_LE(skipped, 4);
        } else {
            EXPECT_EQ(skipped, 0);
        }
        const double mad = SequenceDifference(decoded, reference, skipped);
        std::printf("%s: %lld pictures, mean absolute difference %.2f\n", c.output,
                    static_cast<long long>(decoded.size()), mad);
        EXPECT_LE(mad, c.limit);
        EXPECT_EQ(QImage(decoded.front()).size(), QSize(128, 64));
    }
}

// Gives three altered copies of one converted movie to `info`: a header that contradicts the
// stream, damaged picture data, and a single picture that cannot be decoded. Only the first is
// visible without --decode.
TEST_F(BoardFileRoundTrip, InfoChecksTheStreamsPictureSizeAndInfoDecodeEveryPicture) {
    const QString source =
        Make("short.mp4", {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=30:duration=1",
                           "-pix_fmt", "yuv420p"});
    const QString sound = folder.File("short.qmb");
    ASSERT_EQ(Cli({"convert", source, sound}).exitCode, 0);
    const CliRun decoded = Cli({"info", "--decode", sound});
    EXPECT_EQ(decoded.exitCode, 0) << qPrintable(decoded.out);
    // 28 of the source's 30 pictures, because the stream starts at its second header.
    EXPECT_TRUE(decoded.out.contains("\ndecoded pictures: 28\n")) << qPrintable(decoded.out);
    EXPECT_TRUE(decoded.out.endsWith("\nok\n"));
    const QByteArray file = folder.Read("short.qmb");

    // A header that claims 4096 x 4096 over the 128 x 64 stream, every check word refreshed.
    QByteArray claims = file;
    // Width, height and the matching byte count for 3 bytes per pixel are changed together, so the
    // header agrees with itself. With the checksum refreshed as well, the size of the stream's
    // pictures is the only thing left to complain about, and the list must hold just that line.
    SetWord16(claims, 4, 4096);
    SetWord16(claims, 6, 4096);
    SetWord32(claims, 8, 4096 * 4096 * 3);
    RefreshHeaderCheck(claims);
    const CliRun lie = Cli({"info", folder.Write("claims.qmb", claims)});
    EXPECT_EQ(lie.exitCode, 1);
    const QStringList problems = lie.out.split('\n').filter(QRegularExpression("^problem: "));
    EXPECT_EQ(problems, QStringList{"problem: the stream's pictures are 128 x 64 (its first "
                                    "sequence parameter set); imageWidth 4096 and imageHeight "
                                    "4096 are encoded at 4096 x 4096"});

    // Pictures that ffmpeg cannot decode cleanly: the layout still holds, so only --decode sees.
    QByteArray damaged = file;
    // Halfway between the offset stored at byte 20 and the end of the file. With an offset of 1000
    // and a size of 9000 this gives 5000, and bytes 5000 to 5199 are changed.
    const int middle = static_cast<int>(Word32(file, 20) + (file.size() - Word32(file, 20)) / 2);
    for (int i = middle; i < middle + 200; ++i) {
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
    }
    const QString damagedPath = folder.Write("damaged.qmb", damaged);
    EXPECT_EQ(Cli({"info", damagedPath}).exitCode, 0);
    const CliRun caught = Cli({"info", "--decode", damagedPath});
    EXPECT_EQ(caught.exitCode, 1);
    EXPECT_TRUE(caught.out.contains("\nproblem: ffmpeg reported errors: "))
        << qPrintable(caught.out);
    EXPECT_TRUE(caught.out.contains("\ndecoded pictures: ")) << qPrintable(caught.out);

    // A picture whose slice header ffmpeg refuses (slice type 31): dropped without a picture.
    QByteArray lost = file;
    // Refers to the bytes of `file` without copying them, so `file` has to stay alive and
    // unchanged. Writing to `lost` does not affect it, because QByteArray makes its own copy on
    // the first write.
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.constData()),
                          static_cast<std::size_t>(file.size()));
    const QmbReading reading = ReadQmbFile(bytes);
    const QByteArray stream = RestoreQmbStream(bytes, reading);
    qsizetype header = -1; // of the 15th picture's first slice, in the stream
    // The explicit length is needed: the pattern begins with zero bytes, and without it the text
    // would count as empty.
    for (qsizetype at = stream.indexOf(QByteArray("\0\0\1", 3)), seen = 0; at >= 0 && header < 0;
         at = stream.indexOf(QByteArray("\0\0\1", 3), at + 3)) {
        // The low 5 bits of the byte after the start code give the H.264 unit type: 0x65 gives 5,
        // a slice of an IDR picture, and 0x41 gives 1, a slice of another picture.
        const int type = stream[at + 3] & 0x1f;
        // A set top bit in the next byte means first_mb_in_slice is 0, as 0 is coded as the single
        // bit 1. So only the first slice of a picture raises the count, and a picture made of
        // several slices counts once.
        if ((type == 1 || type == 5) && (stream[at + 4] & 0x80) != 0 && ++seen == 15) {
            header = at + 3;
        }
    }
    ASSERT_GT(header, 0);
    // Turns a position in the stream into one in the file; the edit has to go into the file's own
    // bytes.
    const qsizetype slice = static_cast<qsizetype>(reading.streamOffset) + header;
    // In bits the two bytes are 1 0000010 00000100. The first 1 codes the value 0. Then five
    // zeros, a 1 and five more zeros code 2^5 - 1 + 0 = 31, while H.264 allows slice types only
    // from 0 to 9.
    lost[slice + 1] = static_cast<char>(0x82); // first_mb_in_slice 0, then slice_type ...
    lost[slice + 2] = static_cast<char>(0x04); // ... 31
    const CliRun dropped = Cli({"info", "--decode", folder.Write("lost.qmb", lost)});
    EXPECT_EQ(dropped.exitCode, 1) << qPrintable(dropped.out);
    // One picture fewer than the 28 of the undamaged file, and the difference has to be reported
    // as a problem.
    EXPECT_TRUE(dropped.out.contains("\ndecoded pictures: 27\n")) << qPrintable(dropped.out);
    EXPECT_TRUE(dropped.out.contains("\nproblem: decoded 27 of 28 pictures\n"))
        << qPrintable(dropped.out);
}

TEST_F(BoardFileCli, ViewRefusesWrongCommandLinesAndAMissingDisplay) {
    const QString file =
        folder.Write("still.qia", BuildStillFile(false, 4, 2, SolidRgb565(4, 2, 0)));
    // Removes the same variables as the loop below names, so the test behaves alike on a desktop
    // and on a machine without one.
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        noDisplay.remove(QString::fromLatin1(name));
    }
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // The order of the checks shows here: wrong arguments give 2, an unreadable file gives 1, and
    // only a sound file with right arguments gets as far as the missing display.
    const std::vector<Case> cases = {
        {{"view"}, 2, "view takes one FILE"},
        {{"view", file, "--module-size", "0x16"}, 2, "--module-size takes WxH"},
        {{"view", file, "--frames"}, 2, "unknown option --frames"},
        {{"view", folder.File("missing.qmb")}, 1, "cannot read"},
        {{"view", file}, 1, "view needs a display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(' ')));
        // Calls RunProgram directly, because the Cli helper has no way to pass an environment.
        const CliRun r = RunProgram(kCli, c.args, noDisplay);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(c.message)) << qPrintable(r.err);
    }
    // The other commands need no display.
    EXPECT_EQ(RunProgram(kCli, {"info", file}, noDisplay).exitCode, 0);
}

TEST_F(BoardFileRoundTrip, StillsComeBackCloseAndSolidColoursExactly) {
    const QString picture =
        Make("picture.png", {"-f", "lavfi", "-i", "testsrc2=size=640x480", "-frames:v", "1"});
    const QStringList reference = Reference(picture, 128, 64, "still-reference");
    ASSERT_EQ(reference.size(), 1);
    // Measured: QIA 0.78 (RGB565), QIB 5.47 (chroma shared by 2 x 2 pixels on a picture of
    // sharp colour edges).
    for (const auto& [output, limit] :
         {std::pair{"picture.qia", 2.0}, std::pair{"picture.qib", 7.0}}) {
        SCOPED_TRACE(output);
        const QStringList decoded = ConvertAndDecode(picture, folder.File(output));
        ASSERT_EQ(decoded.size(), 1);
        const double mad = SequenceDifference(decoded, reference, 0);
        std::printf("%s: mean absolute difference %.2f\n", output, mad);
        EXPECT_LE(mad, limit);
    }

    struct Solid {
        const char* colour;
        const char* output;
        QRgb expected;
    };
    // RGB565 keeps the pure colours; the 4:2:0 split keeps the greys (a saturated colour comes
    // back within the split's truncation, not exactly).
    const std::vector<Solid> solids = {
        {"red", "red.qia", qRgb(255, 0, 0)},        {"lime", "green.qia", qRgb(0, 255, 0)},
        {"blue", "blue.qia", qRgb(0, 0, 255)},      {"white", "white.qia", qRgb(255, 255, 255)},
        {"black", "black.qia", qRgb(0, 0, 0)},      {"white", "white.qib", qRgb(255, 255, 255)},
        {"black", "black.qib", qRgb(0, 0, 0)},      {"0x808080", "grey.qib", qRgb(128, 128, 128)},
        {"0x141414", "dark.qib", qRgb(20, 20, 20)},
    };
    for (const Solid& s : solids) {
        SCOPED_TRACE(s.output);
        const QString source =
            Make(QString(s.output) + ".png",
                 {"-f", "lavfi", "-i",
                  QStringLiteral("color=c=%1:size=200x100,format=rgb24").arg(s.colour), "-frames:v",
                  "1"});
        const QStringList decoded = ConvertAndDecode(source, folder.File(s.output));
        ASSERT_EQ(decoded.size(), 1);
        const QImage p = QImage(decoded.front()).convertToFormat(QImage::Format_RGB32);
        // Has to hold before the loops, so that a picture of the wrong size cannot pass with fewer
        // pixels checked.
        ASSERT_EQ(p.size(), QSize(128, 64));
        int wrong = 0;
        for (int y = 0; y < p.height(); ++y) {
            for (int x = 0; x < p.width(); ++x) {
                // Counts the wrong pixels, so a bad colour gives one failure and not up to 8192 of
                // them. Alpha is masked out on both sides.
                wrong += (p.pixel(x, y) & 0xffffff) != (s.expected & 0xffffff) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << std::hex << p.pixel(0, 0);
    }
}

} // namespace
