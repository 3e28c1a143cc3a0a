// Every movie format keeps the source's running time at any frame rate, with the real ffmpeg,
// ffprobe and nalspan: sources at 10, 25, 30 and 60 fps written at 10, 24, 30 and 50 fps, on a
// board the preview frames fill and on one made from the source at the board's size, and
// decoded again with the readers.
#include "engine/base/progress.h"
#include "engine/base/toolpaths.h"
#include "engine/job/conversionjob.h"
#include "engine/media/sourceload.h"
#include "engine/readers/boardmovie.h"
#include "tempfolder.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct SourceCase {
    int rate;
    int durationMs;
};

// Frame n of a source is one colour that tells n (multiples of 4 survive the boards' 6 bits),
// stored losslessly.
QStringList IndexColouredSource(const SourceCase& c, const char* size, const QString& path) {
    const QString graph = QStringLiteral("color=c=black:size=%1:rate=%2:duration=%3,format=rgb24,"
                                         "geq=r='mod(N*4\\,256)':g='floor(N/64)*4':b=128")
                              .arg(QLatin1String(size))
                              .arg(c.rate)
                              .arg(c.durationMs / 1000.0);
    return {"-v", "error", "-y", "-f", "lavfi", "-i", graph, "-c:v", "ffv1", path};
}

QRgb IndexColour(int n) {
    return qRgb((n * 4) % 256, (n / 64) * 4, 128);
}

class RunningTime : public ::testing::TestWithParam<SourceCase> {
protected:
    void SetUp() override {
        paths = ResolveToolPaths(work.Path(), work.File(QStringLiteral("data")));
        paths.nalspanPath = QStringLiteral(CLIPVANE_BIN_DIR "/nalspan");
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty()) {
            GTEST_SKIP() << "ffmpeg and ffprobe are needed";
        }
        ASSERT_TRUE(PrepareWorkFolders(paths));
    }

    // Makes the source and loads it as the window and the console do.
    SourceLoad Load(const char* size, const QString& name) {
        source = work.File(name);
        QProcess ffmpeg;
        ffmpeg.start(paths.ffmpegPath, IndexColouredSource(GetParam(), size, source));
        EXPECT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0)
            << ffmpeg.readAllStandardError().constData();
        NullProgress progress;
        SourceLoad load = LoadSource(source, paths, progress);
        EXPECT_TRUE(load.outcome) << qPrintable(load.outcome.detail);
        return load;
    }

    ConvertParams JobFor(const SourceLoad& load, const QString& output, BoardFormat format,
                         int fps) const {
        ConvertParams p;
        p.sourcePath = source;
        p.outputPath = output;
        p.format = format;
        p.fps = fps;
        p.crop = {0, 0, static_cast<std::uint32_t>(load.media.previewWidth),
                  static_cast<std::uint32_t>(load.media.previewHeight)};
        return p;
    }

    // Writes the job, decodes the file and checks its running time and, for a frame
    // sequence, that file frame k shows the source frame on screen at k x frameStep / fps.
    void Check(const SourceLoad& load, ConvertParams p, int frameStep) {
        const SourceCase& made = GetParam();
        NullProgress progress;
        const WriterContext context{load.media, paths, progress, 0};
        const ConversionResult result = RunConversion(p, context);
        ASSERT_TRUE(result.outcome) << qPrintable(result.outcome.detail);
        const BoardMovie movie = LoadBoardMovie(p.outputPath, paths.ffmpegPath);
        ASSERT_TRUE(movie.FirstProblem().isEmpty()) << qPrintable(movie.FirstProblem());
        ASSERT_GT(movie.framePeriodUs, 0);
        const std::int64_t sourceUs = std::int64_t{made.durationMs} * 1000;
        const std::int64_t periodUs = movie.framePeriodUs;
        const QString report = QStringLiteral("%1 pictures of %2 us against %3 ms")
                                   .arg(movie.frames.size())
                                   .arg(periodUs)
                                   .arg(made.durationMs);
        if (p.format == BoardFormat::Qmb2) {
            // The movie stream leaves out its first key group of two frames, and ffmpeg's rate
            // change may end a frame sooner: up to three frames short, never longer (1 ms for
            // the period's rounding to whole microseconds).
            EXPECT_LE(movie.LoopUs(), sourceUs + 1000) << qPrintable(report);
            EXPECT_GE(movie.LoopUs(), sourceUs - 3 * periodUs - 1000) << qPrintable(report);
            return;
        }
        EXPECT_LE(std::abs(movie.LoopUs() - sourceUs), periodUs) << qPrintable(report);
        ASSERT_EQ(int(movie.frames.size()), movie.fileFrames) << "every frame is readable";
        for (int k = 0; k < movie.fileFrames; ++k) {
            const std::int64_t shown = std::int64_t{k} * frameStep * made.rate / p.fps;
            ASSERT_EQ(movie.frames[k].picture.pixel(0, 0) & 0xfffcfcfc,
                      IndexColour(static_cast<int>(shown)) & 0xfffcfcfc)
                << "file frame " << k << " shows source frame " << shown;
        }
    }

    TempFolder work;
    ToolPaths paths;
    QString source;
};

TEST_P(RunningTime, EveryFormatAtEveryRateLastsAsLongAsTheSource) {
    const SourceLoad load = Load("96x64", QStringLiteral("source.mkv"));
    ASSERT_TRUE(load.outcome);
    const struct {
        BoardFormat format;
        const char* extension;
    } formats[] = {
        {BoardFormat::Qmb2, ".qmb"}, {BoardFormat::Qma, ".qma"}, {BoardFormat::Qmd, ".qmd"}};
    for (const int fps : {10, 24, 30, 50}) {
        for (const auto& f : formats) {
            SCOPED_TRACE(testing::Message() << f.extension << " at " << fps << " fps");
            const QString output =
                work.File(QStringLiteral("out%1%2").arg(fps).arg(QLatin1String(f.extension)));
            Check(load, JobFor(load, output, f.format, fps), 1);
        }
    }
}

TEST_P(RunningTime, ABoardMadeFromTheSourceLastsAsLongAsTheSource) {
    // 640 x 360 previewed at 320 x 180; a board of 384 x 192 reads the source at its own size and
    // keeps one frame in 3.
    const SourceLoad load = Load("640x360", QStringLiteral("source.mkv"));
    ASSERT_TRUE(load.outcome);
    ASSERT_LT(load.media.previewScale, 1000);
    for (const int fps : {24, 50}) {
        for (const BoardFormat format : {BoardFormat::Qma, BoardFormat::Qmd}) {
            SCOPED_TRACE(testing::Message() << int(format) << " at " << fps << " fps");
            ConvertParams p =
                JobFor(load, work.File(QStringLiteral("big%1.bin").arg(fps)), format, fps);
            p.modulesAcross = 16;
            p.modulesDown = 8;
            p.moduleWidth = 24;
            p.moduleHeight = 24;
            Check(load, p, 3);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SourceRates, RunningTime,
                         ::testing::Values(SourceCase{10, 2000}, SourceCase{25, 1200},
                                           SourceCase{30, 1000}, SourceCase{60, 1500}),
                         [](const ::testing::TestParamInfo<SourceCase>& info) {
                             return std::to_string(info.param.rate) + "fps";
                         });

} // namespace
