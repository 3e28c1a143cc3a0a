// clipvane-cli convert to .qmb, run as a program with the real ffmpeg and nalspan.
#include "engine/writers/qmbheader.h"
#include "programrun.h"
#include "qmbfile.h"
#include "tempfolder.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using CliRun = ProgramRun;

// CLI_PATH is a macro that has to be defined by the build as a string literal.
CliRun RunCli(const QStringList& args) {
    return RunProgram(QStringLiteral(CLI_PATH), args);
}

// Every test gets its own folder with a fresh clip of 10 frames, 160 x 120. A failed ASSERT in
// SetUp keeps the test body from running, so a missing ffmpeg is a failure here and not a skip.
class QmbCli : public ::testing::Test {
protected:
    void SetUp() override {
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        ASSERT_FALSE(ffmpeg.isEmpty()) << "ffmpeg is needed on PATH";
        QProcess p;
        p.start(ffmpeg, {"-v", "error", "-y", "-f", "lavfi", "-i",
                         "testsrc2=size=160x120:rate=10:duration=1", "-pix_fmt", "yuv420p", "-c:v",
                         "libx264", "-preset", "ultrafast", t.File("clip.mp4")});
        ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
    }
    TempFolder t;
};

// The second case has an odd board: 3 x 15 by 15 gives 45 x 15, encoded at 46 x 16. Its period is
// 1800 / 24 = 75.
TEST_F(QmbCli, ConvertWritesADecodableQmbInEitherHeaderVariant) {
    const struct {
        const char* options;
        bool qmc1;
        int width, height, evenWidth, evenHeight, period;
    } cases[] = {
        {"", false, 128, 64, 128, 64, 60},
        {"--qmc1 --modules 3x1 --module-size 15x15 --fps 24 --crop 20,10,120,90", true, 45, 15, 46,
         16, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const QString output = t.File("out.qmb");
        // Skipping empty parts turns the empty option string into no arguments at all, not into
        // one empty argument.
        const CliRun run = RunCli(QStringList{"convert", t.File("clip.mp4"), output} +
                                  QString(c.options).split(u' ', Qt::SkipEmptyParts));
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);

        const QmbFile f = ReadQmbFile(output);
        ASSERT_TRUE(f.valid);
        EXPECT_EQ(f.qmc1, c.qmc1);
        EXPECT_TRUE(f.crcMatches);
        // A QMB2 header has random filler where QMC1 keeps its check word, so there is nothing to
        // compare.
        if (c.qmc1) {
            EXPECT_EQ(f.headerCheck, f.headerCrc ^ kQmc1HeaderCheckMask);
        }
        EXPECT_EQ(f.imageWidth, c.width);
        EXPECT_EQ(f.imageHeight, c.height);
        // Counted from the even size, 46 * 16 * 3 = 2208 in the second case, while the image
        // fields keep the odd one.
        EXPECT_EQ(f.frameBytes, static_cast<std::uint32_t>(c.evenWidth * c.evenHeight * 3));
        EXPECT_EQ(f.framePeriod, c.period);
        EXPECT_EQ(f.dataOffset, QmbDataOffset(f.frameTotal));

        // The start codes go back at the offsets the table gives, and the lengths are then
        // measured again from the stream. A wrong table puts them in the wrong places, and the two
        // lists differ.
        const QByteArray restored = RestoreStartCodes(f);
        std::vector<std::uint16_t> byRule;
        for (std::uint32_t length : UnitLengthsByRule(restored)) {
            // Table entries hold only the low 16 bits of a length.
            byRule.push_back(static_cast<std::uint16_t>(length));
        }
        EXPECT_EQ(f.table, byRule);
        t.Write("restored.264", restored);
        const DecodedStream decoded = DecodeWithFfprobe(t.File("restored.264"));
        ASSERT_TRUE(decoded.ok) << qPrintable(decoded.errors);
        EXPECT_EQ(decoded.width, c.evenWidth);
        EXPECT_EQ(decoded.height, c.evenHeight);
        EXPECT_EQ(decoded.pictures, PictureStartingSlices(restored));
        // Makes the next case write its own file, and keeps out.qmb out of the folder listing
        // below.
        QFile::remove(output);
    }
    // No work file was left beside the source; the 10-frame clip's last frame is the thumbnail.
    EXPECT_EQ(QDir(t.Path()).entryList(QDir::Files),
              (QStringList{"clip.mp4", "out.bmp", "restored.264"}));
}

TEST_F(QmbCli, FailedConvertSaysWhatFailed) {
    // The folder "missing" is never created, so the output file cannot be opened.
    const CliRun run = RunCli({"convert", t.File("clip.mp4"), t.File("missing/out.qmb")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("cannot create"))) << qPrintable(run.err);
}

} // namespace
