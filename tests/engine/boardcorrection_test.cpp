// The board's colour correction through every writer, with the real ffmpeg, nalspan and qzip
// on sources made here: off, each format writes the file it writes without one; on, the board
// shows the table applied to the source, within what the format's depth and coding keep.
#include "engine/base/boardrandom.h"
#include "engine/base/progress.h"
#include "engine/media/sourceload.h"
#include "engine/picture/colourcorrection.h"
#include "engine/readers/boardmovie.h"
#include "engine/writers/framesequencewriter.h"
#include "engine/writers/qmbwriter.h"
#include "engine/writers/stillwriter.h"

#include "tempfolder.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int kWidth = 96; // the board is the preview: 6 x 4 modules of 16
constexpr int kHeight = 64;

struct FormatCase {
    BoardFormat format;
    const char* extension;
    int tolerance; // what the format's depth and coding may change in a channel
};

// The limits follow from the bits kept: cutting 103 to 6 bits gives 100, 3 off, and to 5 bits
// gives 96, 7 off. The YUV formats get more room, since 4:2:0 also shares one pair of colour
// values among four pixels.
constexpr FormatCase kFormats[] = {
    {BoardFormat::Qmb2, "qmb", 12},                               // 4:2:0 and H.264
    {BoardFormat::Qma, "qma", 3},                                 // 6 bits
    {BoardFormat::Qmd, "qmd", 3},   {BoardFormat::Qia, "qia", 7}, // RGB565
    {BoardFormat::Qib, "qib", 10},                                // YUV 4:2:0
};

// The steps build on each other: MakeSource makes the picture, Load fills media and reference from
// it, and Write needs that media. A second Load replaces both, so a test finishes with one source
// before it loads the next.
class BoardCorrection : public ::testing::Test {
protected:
    // A skip or a failed assertion in here keeps the test body from running, so the tests can
    // count on the tools and folders.
    void SetUp() override {
        paths.ffmpegPath = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        paths.ffprobePath = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
        if (paths.ffmpegPath.isEmpty() || paths.ffprobePath.isEmpty()) {
            GTEST_SKIP() << "ffmpeg and ffprobe are needed";
        }
        paths.programFolder = work.Path();
        paths.nalspanPath = QStringLiteral(CLIPVANE_BIN_DIR "/nalspan");
        paths.qzipPath = QStringLiteral(CLIPVANE_BIN_DIR "/qzip");
        paths.clipFolder = work.File(QStringLiteral("clip/"));
        paths.clipTempFolder = work.File(QStringLiteral("clip/temp/"));
        paths.logPath = work.File(QStringLiteral("log.txt"));
        ASSERT_TRUE(PrepareWorkFolders(paths));
    }

    // A picture that stays still: a solid colour, or ramps across and down. A movie of ten
    // frames (lossless yuv420p .mp4, so every frame decodes alike), or one picture (.png).
    QString MakeSource(const QString& picture, bool movie) {
        const QString colour =
            QStringLiteral("color=c=0xc08040:s=%1x%2:r=25:d=0.4").arg(kWidth).arg(kHeight);
        QString filter = colour;
        if (picture == QLatin1String("ramp")) {
            // Dividing by the last index makes each ramp span the full range: red is 0 at X = 0
            // and 95*255/95 = 255 at the right edge, while blue falls from 255 to 0. The first arg
            // fills both %1 places.
            filter += QStringLiteral(",format=rgb24,geq=r='X*255/%1':g='Y*255/%2':b='255-X*255/%1'")
                          .arg(kWidth - 1)
                          .arg(kHeight - 1);
        }
        const QString path = work.File(picture + (movie ? ".mp4" : ".png"));
        QStringList args{"-v", "error", "-y", "-f", "lavfi", "-i", filter};
        args << (movie ? QStringList{"-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv420p"}
                       : QStringList{"-frames:v", "1"})
             << path;
        QProcess ffmpeg;
        ffmpeg.start(paths.ffmpegPath, args);
        EXPECT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0)
            << ffmpeg.readAllStandardError().toStdString();
        return path;
    }

    // Loads the source; the reference is what the board receives before the correction: the
    // first preview frame of a movie, the picture itself for a still.
    bool Load(const QString& source, bool movie) {
        const SourceLoad load = LoadSource(source, paths, progress);
        EXPECT_TRUE(load.outcome) << qPrintable(load.outcome.detail);
        media = load.media;
        EXPECT_EQ(QSize(media.previewWidth, media.previewHeight), QSize(kWidth, kHeight));
        // Taking a movie's reference from the preview leaves out the losses of making the source,
        // so what remains to be measured is the writer's part. RGB32 puts both kinds of source in
        // one pixel format.
        reference = QImage(movie ? PreviewFramePath(paths.clipFolder, 1) : source)
                        .convertToFormat(QImage::Format_RGB32);
        return load.outcome.ok && !reference.isNull();
    }

    // The crop is the whole source and the board has the same size, 6 x 4 modules of 16 pixels, so
    // each board pixel has one source pixel to be compared with. The correction keeps its default
    // until a test sets it.
    ConvertParams Job(const QString& source, const FormatCase& f, const QString& name) const {
        ConvertParams p;
        p.sourcePath = source;
        p.outputPath = work.File(name + u'.' + QLatin1String(f.extension));
        p.format = f.format;
        p.modulesAcross = kWidth / 16;
        p.modulesDown = kHeight / 16;
        p.fps = 25;
        p.crop = {0, 0, kWidth, kHeight};
        return p;
    }

    // The file's bytes, the header's random words drawn from one seed for every run.
    QByteArray Write(const ConvertParams& p) {
        const WriterContext context{media, paths, progress, 1};
        // Made anew in each call: a generator kept across calls would give later files other
        // header words, and the byte comparison of two runs would fail.
        BoardRandom random(20270102);
        // Starts as a failure, so a format value without a case below is reported.
        Outcome written = Outcome::Failure(QStringLiteral("no writer"));
        switch (p.format) {
        case BoardFormat::Qmb2:
        case BoardFormat::Qmc1:
            written = WriteQmbFile(p, context, random);
            break;
        case BoardFormat::Qma:
            written = WriteQmaFile(p, context);
            break;
        case BoardFormat::Qmd:
            written = WriteQmdFile(p, context);
            break;
        case BoardFormat::Qia:
            written = WriteStillFile(p, context, StillLayout::Rgb565, random);
            break;
        case BoardFormat::Qib:
            written = WriteStillFile(p, context, StillLayout::Yuv420, random);
            break;
        }
        EXPECT_TRUE(written) << qPrintable(written.detail);
        return TempFolder::ReadFile(p.outputPath);
    }

    TempFolder work;
    ToolPaths paths;
    NullProgress progress;
    MediaInfo media;
    QImage reference;
};

TEST_F(BoardCorrection, OffEveryFormatWritesTheSameFileAsWithoutOne) {
    const ColourCorrection offs[] = {
        {false, {2.5, 2.5, 2.5}, 40, {100, 90, 50}}, // values kept, switch off
        {true, {1, 1, 1}, 100, {100, 100, 100}},     // on, but changing nothing
    };
    for (const bool movie : {true, false}) {
        const QString source = MakeSource(QStringLiteral("ramp"), movie);
        ASSERT_TRUE(Load(source, movie));
        for (const FormatCase& f : kFormats) {
            // Movie sources go to the movie formats and pictures to the still ones: for Qia with
            // movie true both sides are true and the pair is skipped.
            if (IsStillFormat(f.format) == movie) {
                continue;
            }
            const QByteArray plain = Write(Job(source, f, QStringLiteral("plain")));
            // Without this, two empty results would count as equal below.
            ASSERT_GT(plain.size(), 64) << f.extension;
            for (const ColourCorrection& off : offs) {
                ConvertParams p = Job(source, f, QStringLiteral("off"));
                p.correction = off;
                // The comparison is byte for byte, so a correction that is off or neutral may not
                // change a single encoded byte.
                EXPECT_EQ(Write(p), plain) << f.extension << " enabled " << off.enabled;
            }
        }
    }
}

TEST_F(BoardCorrection, OnTheBoardShowsTheTableAppliedToTheSource) {
    // The first case bends all channels alike, the second gives each channel its own values, the
    // third lowers the brightness alone and the fourth only the last value. The unequal values
    // would expose swapped channels.
    const ColourCorrection cases[] = {
        {true, {2.5, 2.5, 2.5}, 100, {100, 100, 100}},
        {true, {1.8, 2.2, 2.6}, 70, {100, 90, 80}},
        {true, {1, 1, 1}, 40, {100, 100, 100}},
        {true, {1, 1, 1}, 100, {100, 100, 50}},
    };
    for (const bool movie : {true, false}) {
        // The solid colour has no edges for chroma sampling to blur; the ramps take the table
        // through its range from 0 to 255.
        for (const QString& picture : {QStringLiteral("solid"), QStringLiteral("ramp")}) {
            const QString source = MakeSource(picture, movie);
            ASSERT_TRUE(Load(source, movie));
            for (const FormatCase& f : kFormats) {
                if (IsStillFormat(f.format) == movie) {
                    continue;
                }
                for (const ColourCorrection& c : cases) {
                    ConvertParams p = Job(source, f, QStringLiteral("on"));
                    p.correction = c;
                    Write(p);
                    const BoardMovie shown = LoadBoardMovie(p.outputPath, paths.ffmpegPath);
                    const std::string what =
                        std::string(f.extension) + " " + picture.toStdString() + " gamma " +
                        std::to_string(c.gamma[2]) + " brightness " + std::to_string(c.brightness);
                    ASSERT_FALSE(shown.frames.empty()) << what;
                    const ColourLut lut(c);
                    // The largest error over all frames, pixels and channels, so a case gives one
                    // verdict: red 190 where 200 is wanted makes 10, within the 12 for qmb and
                    // beyond the 3 for qmd.
                    int worst = 0;
                    // Every frame is held against the one reference, which works because the
                    // source stands still.
                    for (const BoardMovieFrame& frame : shown.frames) {
                        // pixel() needs coordinates inside the picture, so a wrong size must end
                        // the test before the loops.
                        ASSERT_EQ(frame.picture.size(), reference.size()) << what;
                        for (int y = 0; y < kHeight; ++y) {
                            for (int x = 0; x < kWidth; ++x) {
                                const QRgb want = lut.Apply(reference.pixel(x, y));
                                const QRgb got = frame.picture.pixel(x, y);
                                worst = std::max({worst, std::abs(qRed(got) - qRed(want)),
                                                  std::abs(qGreen(got) - qGreen(want)),
                                                  std::abs(qBlue(got) - qBlue(want))});
                            }
                        }
                    }
                    EXPECT_LE(worst, f.tolerance) << what;
                }
            }
        }
    }
}

} // namespace
