// The board preview job with the real ffmpeg and nalspan: the first seconds of a movie with the
// job's settings, in a private folder that is gone afterwards, the job's output untouched.
#include "boardjob.h"
#include "engine/job/boardpreviewjob.h"
#include "engine/job/conversionjob.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Hidden entries and subfolders count too, so a leftover dot file is noticed. Only the top level
// is listed, and a folder that does not exist gives an empty list as well.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

class BoardPreviewJob : public ::testing::Test {
protected:
    void SetUp() override {
        // ffmpeg is looked up on the PATH. A skip in SetUp also skips the test body, so the tests
        // can rely on the path being set.
        job.paths.ffmpegPath = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (job.paths.ffmpegPath.isEmpty()) {
            GTEST_SKIP() << "ffmpeg is needed";
        }
        job.paths.nalspanPath = QStringLiteral(CLIPVANE_BIN_DIR "/nalspan");
        params.outputPath = job.temp.File(QStringLiteral("out/clip.qmb"));
        QDir().mkpath(job.temp.File(QStringLiteral("out")));
        // The texts are arbitrary but must match those in ExpectNothingTouched. clip.bmp is the
        // name a conversion to clip.qmb gives its thumbnail, so a preview that used the real
        // output path would overwrite both.
        job.temp.Write(QStringLiteral("out/clip.qmb"), "the operator's earlier output");
        job.temp.Write(QStringLiteral("out/clip.bmp"), "its thumbnail");
    }

    // Output and thumbnail as they were; nothing left in the work root or the work folders.
    void ExpectNothingTouched() const {
        EXPECT_EQ(job.temp.Read(QStringLiteral("out/clip.qmb")), "the operator's earlier output");
        EXPECT_EQ(job.temp.Read(QStringLiteral("out/clip.bmp")), "its thumbnail");
        // The count catches an extra file beside the two, which comparing their contents would
        // miss.
        EXPECT_EQ(Entries(job.temp.File(QStringLiteral("out"))).size(), 2);
        EXPECT_TRUE(Entries(workRoot.Path()).isEmpty())
            << qPrintable(Entries(workRoot.Path()).join(u' '));
        // Looks at the temp folder alone, since the clip folder above it holds the preview frames
        // a test has written itself.
        EXPECT_TRUE(Entries(job.paths.clipTempFolder).isEmpty());
    }

    // 200 extracted preview frames of 64 x 32, 40 ms each, and a 4 x 2 board of `format` at
    // `fps` over the whole picture.
    void UseFrameSequence(BoardFormat format, int fps) {
        job.WritePreviewFrames(200, 64, 32,
                               [](int n) { return SolidImage(64, 32, qRgb(n, 255 - n, 0)); });
        job.media.frameDurationMs = 40;
        params.sourcePath = job.temp.Write(QStringLiteral("source.mp4"), "a source of some bytes");
        params.format = format;
        params.modulesAcross = 4;
        params.modulesDown = 2;
        params.fps = fps;
        params.crop.width = 64;
        params.crop.height = 32;
    }

    BoardJob job;
    // Kept apart from job.temp, so that anything found here after a run was left by the preview
    // and not put there by the test.
    TempFolder workRoot;
    ConvertParams params;
};

TEST_F(BoardPreviewJob, AMovieStreamPreviewHoldsTheFirstFiveSeconds) {
    // 8 s at 10 fps: a preview of all of it would hold about 80 pictures.
    const QString source = job.temp.File(QStringLiteral("eight seconds.mp4"));
    QProcess ffmpeg;
    ffmpeg.start(job.paths.ffmpegPath,
                 {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=96x64:rate=10:duration=8",
                  "-pix_fmt", "yuv420p", source});
    // The exit code means something only once the process has ended, hence the order of the two
    // conditions.
    ASSERT_TRUE(ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0);
    // No loader runs here, so the media fields are filled in by hand and must agree with the
    // generated movie: 8 s at 10 fps is 80 frames of 100 ms each.
    job.media.previewWidth = 96;
    job.media.previewHeight = 64;
    job.media.frameCount = 80;
    job.media.frameDurationMs = 100;
    params.sourcePath = source;
    params.modulesAcross = 3;
    params.modulesDown = 2;
    params.fps = 10;
    params.crop.width = 96;
    params.crop.height = 64;

    // Copies every movie handed to the callback, so that both the number of calls and what each
    // held can be checked after the run.
    std::vector<BoardMovie> firstFrames;
    const BoardPreviewResult result =
        RunBoardPreview(params, job.media, job.paths, workRoot.Path(),
                        [&](const BoardMovie& sofar) { firstFrames.push_back(sofar); });
    ASSERT_TRUE(result.outcome) << qPrintable(result.outcome.detail);
    EXPECT_TRUE(result.movie.report.Sound()) << qPrintable(result.movie.FirstProblem());
    EXPECT_EQ(result.movie.boardWidth, 48);
    // The period is counted in 1800ths of a second: 1800 / 10 fps = 180, which is 100000
    // microseconds.
    EXPECT_EQ(result.movie.framePeriodUs, 180 * 1000000 / 1800);
    // 5 s at 10 fps, less the first group of two, which the board's stream leaves out (the
    // whole 8 s give 78).
    EXPECT_EQ(result.movie.frames.size(), 48u);
    EXPECT_EQ(result.movie.frames.front().picture.size(), QSize(48, 32));
    // The first picture was handed on by itself, with the movie's timing, before the rest.
    ASSERT_EQ(firstFrames.size(), 1u);
    ASSERT_EQ(firstFrames[0].frames.size(), 1u);
    // The early movie already announces the full frame count although it holds a single picture.
    EXPECT_EQ(firstFrames[0].fileFrames, result.movie.fileFrames);
    EXPECT_EQ(firstFrames[0].frames[0].picture, result.movie.frames[0].picture);
    ExpectNothingTouched();
}

TEST_F(BoardPreviewJob, AFrameSequencePreviewTakesThePreviewFramesOfFiveSeconds) {
    UseFrameSequence(BoardFormat::Qmd, 25);

    const BoardPreviewResult result =
        RunBoardPreview(params, job.media, job.paths, workRoot.Path());
    ASSERT_TRUE(result.outcome) << qPrintable(result.outcome.detail);
    EXPECT_EQ(result.movie.fileFrames, 125); // 5 s of 40 ms frames
    EXPECT_EQ(result.movie.frames.size(), 125u);
    EXPECT_EQ(result.movie.framePeriodUs, 40000);
    EXPECT_EQ(result.movie.frames[9].picture.pixel(0, 0), qRgb(10 & 0xfc, (255 - 10) & 0xfc, 0));
    ExpectNothingTouched();
}

TEST_F(BoardPreviewJob, AFrameSequencePreviewLastsItsFiveSecondsAtTheJobsRate) {
    UseFrameSequence(BoardFormat::Qma, 50);
    job.media.frameRate = 25;

    const BoardPreviewResult result =
        RunBoardPreview(params, job.media, job.paths, workRoot.Path());
    ASSERT_TRUE(result.outcome) << qPrintable(result.outcome.detail);
    EXPECT_EQ(result.movie.fileFrames, 250); // 125 preview frames, each shown twice
    EXPECT_EQ(result.movie.framePeriodUs, 20000);
    EXPECT_EQ(result.movie.LoopUs(), 5000000);
    ASSERT_EQ(result.movie.frames.size(), 250u);
    EXPECT_EQ(result.movie.frames[19].picture.pixel(0, 0), qRgb(10 & 0xfc, (255 - 10) & 0xfc, 0));
    ExpectNothingTouched();
}

// The first source is refused because it is missing. The second exists and has bytes, so it passes
// that check and fails later, when there may be work files to clear away.
TEST_F(BoardPreviewJob, ARefusedOrFailedJobSaysWhyAndLeavesNothing) {
    params.sourcePath = job.temp.File(QStringLiteral("missing.mp4"));
    const BoardPreviewResult refused =
        RunBoardPreview(params, job.media, job.paths, workRoot.Path());
    EXPECT_FALSE(refused.outcome);
    EXPECT_EQ(refused.outcome.messageId, MessageId::SourceMissing);
    params.sourcePath = job.temp.Write(QStringLiteral("notes.mp4"), "this is not a movie");
    const BoardPreviewResult failed =
        RunBoardPreview(params, job.media, job.paths, workRoot.Path());
    EXPECT_FALSE(failed.outcome);
    EXPECT_TRUE(failed.movie.frames.empty());
    ExpectNothingTouched();
}

// The limit is 5000 ms divided by the frame duration: 40 gives 125, and 33 gives 151.5, which
// becomes 152. One frame of 5000 ms is raised to 2, but the count never exceeds what the source
// has, so a single frame stays 1. A duration of 0 sets no limit, and all 30 are taken.
TEST(BoardPreviewFrames, FiveSecondsOfPreviewFramesAndNeverFewerThanTwo) {
    struct Case {
        int frameCount;
        int frameDurationMs;
        int expected;
    };
    for (const Case c : {Case{200, 40, 125}, Case{200, 33, 152}, Case{50, 40, 50},
                         Case{10, 5000, 2}, Case{1, 40, 1}, Case{30, 0, 30}}) {
        MediaInfo media;
        media.frameCount = c.frameCount;
        media.frameDurationMs = c.frameDurationMs;
        EXPECT_EQ(PreviewFrameCount(media, 5), c.expected)
            << c.frameCount << " " << c.frameDurationMs;
    }
}

} // namespace
