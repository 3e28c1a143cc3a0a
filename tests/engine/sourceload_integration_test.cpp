// Source loading with the real ffmpeg and ffprobe, on sources that ffmpeg generates here.
#include "engine/media/sourceload.h"

#include "engine/base/filehelpers.h"
#include "engine/base/toolpaths.h"
#include "engine/media/mediacommands.h"
#include "engine/media/previewsize.h"
#include "engine/picture/picture.h"
#include "engine/picture/plainbmp.h"
#include "generatedsources.h"
#include "tempfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Writes down the progress calls in order as text, so that a test can compare the whole sequence
// with one list.
class RecordingProgress final : public ProgressSink {
public:
    void StartProgressCreep(int intervalMs) override {
        calls << QStringLiteral("creep %1").arg(intervalMs);
    }
    void SetProgress(int position, int ceiling) override {
        calls << QStringLiteral("set %1 %2").arg(position).arg(ceiling);
    }
    void StopProgressCreep() override { calls << QStringLiteral("stop"); }
    QStringList calls;
};

// Each test gets its own work folder, while the generated sources are shared through
// GeneratedSources::Get(). The progress recorder gathers the calls of all loads in a test until
// the test clears it.
class SourceLoading : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GeneratedSources::Get().Ready()) {
            GTEST_SKIP() << "ffmpeg is needed to generate the sources";
        }
        paths = ResolveToolPaths(work.Path(), work.File("data"));
        ASSERT_TRUE(PrepareWorkFolders(paths));
        // A load replaces the files in clipFolder, so the test stops unless that folder lies
        // inside the temporary one.
        ASSERT_TRUE(paths.clipFolder.startsWith(work.Path()));
    }

    SourceLoad Load(const QString& name) {
        return LoadSource(GeneratedSources::Get().Path(name), paths, progress);
    }

    TempFolder work;
    ToolPaths paths;
    RecordingProgress progress;
};

// One source and what its load must report. The file name also becomes the test's name. A negative
// frameDurationMs, as for movie.mpg and the still pictures, leaves the interval unchecked.
struct LoadCase {
    const char* file;
    int width, height, frames;
    bool still;
    int previewWidth, previewHeight, frameDurationMs;
};

// SourceLoading is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class EachSourceType : public SourceLoading, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(EachSourceType, LoadsWithItsSizeFramesAndStillDecision) {
    const LoadCase& c = GetParam();
    const SourceLoad load = Load(c.file);
    ASSERT_TRUE(load.outcome) << qPrintable(load.outcome.detail);
    EXPECT_EQ(load.media.width, c.width);
    EXPECT_EQ(load.media.height, c.height);
    EXPECT_EQ(load.media.frameCount, c.frames);
    EXPECT_EQ(load.sourceIsImage, c.still);
    EXPECT_EQ(load.media.previewWidth, c.previewWidth);
    EXPECT_EQ(load.media.previewHeight, c.previewHeight);
    if (c.frameDurationMs >= 0) {
        EXPECT_EQ(load.media.frameDurationMs, c.frameDurationMs);
    }
    // The frames on disk must match the reported count. For the size below, the reader needs only
    // the file's header and does not decode the picture.
    EXPECT_EQ(CountPreviewFrames(paths.clipFolder), c.frames);
    EXPECT_EQ(QImageReader(PreviewFramePath(paths.clipFolder, 1)).size(),
              QSize(c.previewWidth, c.previewHeight));
}

// nb_frames is N/A for mpg, m2v, wmv, asf and the still pictures: the frames on disk count.
// m2v and the pictures have no duration either, so their interval comes from the frame rate.
INSTANTIATE_TEST_SUITE_P(OpenFilterTypes, EachSourceType,
                         ::testing::Values(LoadCase{"movie.mp4", 96, 64, 10, false, 96, 64, 40},
                                           LoadCase{"movie.avi", 96, 64, 10, false, 96, 64, 40},
                                           LoadCase{"movie.mpg", 96, 64, 10, false, 96, 64, -1},
                                           LoadCase{"movie.m2v", 96, 64, 10, false, 96, 64, 40},
                                           LoadCase{"movie.wmv", 96, 64, 10, false, 96, 64, 40},
                                           LoadCase{"movie.asf", 96, 64, 10, false, 96, 64, 40},
                                           LoadCase{"movie.gif", 96, 64, 10, false, 96, 64, 40},
                                           LoadCase{"still.bmp", 96, 64, 1, true, 96, 64, -1},
                                           LoadCase{"still.jpg", 96, 64, 1, true, 96, 64, -1},
                                           LoadCase{"still.png", 96, 64, 1, true, 96, 64, -1},
                                           LoadCase{"still.gif", 96, 64, 1, true, 96, 64, -1},
                                           LoadCase{"audio first.mp4", 96, 64, 10, false, 96, 64,
                                                    40},
                                           LoadCase{"large.mp4", 400, 300, 5, false, 320, 240, 40}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ. The extension stays in the name for that reason: audio
                             // first.mp4 becomes audio_first_mp4, and still.gif stays apart from
                             // still.png.
                             QString name = QString::fromLatin1(info.param.file);
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")),
                                          QStringLiteral("_"));
                             return name.toStdString();
                         });

TEST_F(SourceLoading, ProgressCreepsOnlyDuringTheExtraction) {
    ASSERT_TRUE(Load("still.png").outcome);
    // There is one creep, begun after the position is set and stopped before the load returns.
    EXPECT_EQ(progress.calls, (QStringList{"set 0 1000", "creep 10", "stop"}));
    progress.calls.clear();
    // This source is refused, and a refused one must leave the progress alone. The list was
    // cleared so that the first load's calls do not count.
    EXPECT_FALSE(Load("notes.mp4").outcome);
    EXPECT_TRUE(progress.calls.isEmpty());
}

TEST_F(SourceLoading, ANewSourceReplacesEveryFrameButLeavesSubfolders) {
    // Stands for a writer's work in clipTempFolder, which two loads must leave in place.
    const QString writerWork = paths.clipTempFolder + QStringLiteral("work.bin");
    QFile(writerWork).open(QIODevice::WriteOnly);
    ASSERT_TRUE(Load("movie.mp4").outcome);
    ASSERT_EQ(CountPreviewFrames(paths.clipFolder), 10);
    ASSERT_TRUE(Load("still.bmp").outcome);
    // The whole listing is compared, so a frame left from the ten of movie.mp4, such as
    // img_0002.png, would show up beside the new one.
    EXPECT_EQ(QDir(paths.clipFolder).entryList(QDir::Files), QStringList{"img_0001.png"});
    EXPECT_TRUE(QFileInfo::exists(writerWork));
}

TEST_F(SourceLoading, FailuresAreUnsupportedAndKeepThePreviousFrames) {
    ASSERT_TRUE(Load("movie.gif").outcome);
    const QByteArray firstFrame = TempFolder::ReadFile(PreviewFramePath(paths.clipFolder, 1));
    ASSERT_FALSE(firstFrame.isEmpty());

    const ToolPaths good = paths;
    ToolPaths noFfmpeg = paths;
    noFfmpeg.ffmpegPath = work.File("missing-ffmpeg");
    ToolPaths failingFfmpeg = paths;
    // The command false exits with a failure and writes nothing, so this is an ffmpeg that starts
    // but gives no frames.
    failingFfmpeg.ffmpegPath = QStandardPaths::findExecutable(QStringLiteral("false"));
    ToolPaths noFfprobe = paths;
    noFfprobe.ffprobePath = work.File("missing-ffprobe");
    const struct {
        const char* name;
        QString source;
        // A reference, so the altered copies above have to outlive the table.
        const ToolPaths& tools;
    } cases[] = {
        {"missing file", GeneratedSources::Get().Path("nothing.mp4"), good},
        {"empty file", GeneratedSources::Get().Path("empty.mp4"), good},
        {"directory", GeneratedSources::Get().Path("folder.mp4"), good},
        {"not a media file", GeneratedSources::Get().Path("notes.mp4"), good},
        {"no path", QString(), good},
        {"ffprobe missing", GeneratedSources::Get().Path("movie.mp4"), noFfprobe},
        {"ffmpeg missing", GeneratedSources::Get().Path("movie.mp4"), noFfmpeg},
        {"ffmpeg writes nothing", GeneratedSources::Get().Path("movie.mp4"), failingFfmpeg},
    };
    for (const auto& c : cases) {
        const SourceLoad load = LoadSource(c.source, c.tools, progress);
        EXPECT_FALSE(load.outcome) << c.name;
        // Whatever went wrong, the message id is the same; the cause is told only by the detail,
        // which therefore must not be empty.
        EXPECT_EQ(load.outcome.messageId, MessageId::UnsupportedFormat) << c.name;
        EXPECT_FALSE(load.outcome.detail.isEmpty()) << c.name;
        EXPECT_EQ(CountPreviewFrames(paths.clipFolder), 10) << c.name;
        // The count alone would not notice a replaced set, as movie.mp4 also has ten frames, so
        // the first frame's bytes are compared too.
        EXPECT_EQ(TempFolder::ReadFile(PreviewFramePath(paths.clipFolder, 1)), firstFrame)
            << c.name;
    }
    // The staging folder does not outlive a load.
    QDir root(work.Path());
    EXPECT_EQ(root.entryList({"*.incoming"}, QDir::Dirs), QStringList{});
}

// The preview frames are PNG files now; the writers and the thumbnail must see what the BMP
// frames held. For each source the frames equal, pixel for pixel, those of the BMP command the
// preview was extracted with before (its filters, its output pattern), and the BMP made from a
// frame, as the thumbnail is, is byte for byte that BMP file.
TEST_F(SourceLoading, PreviewFramesHoldTheBitmapFramesPixelsAndGiveTheirThumbnailBytes) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    for (const char* name : {"movie.mp4", "movie.gif", "large.mp4", "still.jpg"}) {
        SCOPED_TRACE(name);
        const QString source = GeneratedSources::Get().Path(name);
        const SourceLoad load = LoadSource(source, paths, progress);
        ASSERT_TRUE(load.outcome) << qPrintable(load.outcome.detail);
        const MediaInfo& media = load.media;

        // A new folder for each source, so that bitmaps of an earlier one cannot pass for its
        // frames.
        TempFolder bitmaps;
        QString scale =
            QStringLiteral("scale=%1:%2").arg(media.previewWidth).arg(media.previewHeight);
        // The source's own filters go ahead of the scale, joined by a comma. With none the comma
        // must be left out, as ffmpeg refuses an empty filter name.
        if (const QString filters = SourceFilters(media); !filters.isEmpty()) {
            scale = filters + u',' + scale;
        }
        QProcess bare;
        bare.start(ffmpeg, {"-v", "error", "-i", source, "-vf", scale, "-preset", "ultrafast",
                            "-vb", "2000k", "-x264-params", "keyint=2:min-keyint=0", "-pix_fmt",
                            "yuv420p", "-y", bitmaps.File("img_%04d.bmp")});
        ASSERT_TRUE(bare.waitForFinished(60000) && bare.exitCode() == 0);

        ASSERT_EQ(CountPreviewFrames(paths.clipFolder), media.frameCount);
        for (int n = 1; n <= media.frameCount; ++n) {
            SCOPED_TRACE(n);
            // Padded to four digits and counted from 1, like ffmpeg's img_%04d: frame 7 is
            // img_0007.bmp.
            const QByteArray bitmap =
                bitmaps.Read(QStringLiteral("img_%1.bmp").arg(n, 4, 10, QChar(u'0')));
            ASSERT_FALSE(bitmap.isEmpty());
            const QString frame = PreviewFramePath(paths.clipFolder, n);
            EXPECT_EQ(PlainBmpBytes(Picture::Load(frame).Image()), bitmap);
            // Qt's PNG reader is the second opinion on the decoding: Picture::Load must give the
            // same image as a Picture made from what QImageReader read.
            EXPECT_EQ(Picture::Load(frame).Image(),
                      Picture(QImageReader(frame, "PNG").read()).Image());
        }
        // A bitmap past the last frame would mean that the preview lost a frame, which the loop
        // alone cannot see.
        EXPECT_FALSE(QFileInfo::exists(bitmaps.File(
            QStringLiteral("img_%1.bmp").arg(media.frameCount + 1, 4, 10, QChar(u'0')))));
    }
}

// The extraction starts before the probe has told the size: ffmpeg's own arithmetic must give
// PreviewSizeOf every size, at the edges of the scaled path and of the rounding to even.
TEST(PreviewScale, FfmpegWorksOutThePreviewSizeAsPreviewSizeOf) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        GTEST_SKIP() << "ffmpeg is needed";
    }
    TempFolder work;
    // Includes 320 x 240 and its neighbours one pixel wider or higher, where scaling down begins,
    // as well as odd sides and upright pictures. 720 x 1280, for example, is 135 wide at a height
    // of 240 and has to be made even.
    const QSize sizes[] = {{17, 9},     {320, 240},   {321, 240},   {320, 241},   {322, 241},
                           {641, 479},  {1920, 1080}, {1919, 1081}, {1280, 720},  {720, 1280},
                           {1047, 576}, {333, 777},   {3840, 2160}, {4000, 3000}, {853, 480}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(qRgb(10, 20, 30));
        const QString source = work.File("source.png");
        ASSERT_TRUE(picture.save(source, "PNG"));
        const QString frames = work.File("frames/");
        QDir().mkpath(frames);
        QProcess p;
        // The command is given no size. The expected one comes from PreviewSizeOf below, so the
        // two calculations are held against each other and not against fixed numbers.
        p.start(ffmpeg,
                QStringList{"-v", "error"} + ExtractPreviewAnySizeArguments(source, frames));
        ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0)
            << p.readAllStandardError().constData();
        const PreviewSize expected = PreviewSizeOf(size.width(), size.height());
        EXPECT_EQ(QImageReader(PreviewFramePath(frames, 1)).size(),
                  QSize(expected.width, expected.height));
    }
}

// The first frames in one work folder, then the thumbnail's decode resumed on their media in
// another, end as a thumbnail-only load does: the same still decision, frame count and
// thumbnail frame, for a movie shorter than the thumbnail frame, one longer, one scaled to its
// preview and a still picture.
TEST_F(SourceLoading, FirstFramesThenAResumedDecodeEndAsAThumbnailOnlyLoad) {
    // The thumbnail comes from frame kThumbnailFrame or, in a shorter movie, from the last one: 10
    // in movie.mp4 and 5 in large.mp4.
    const struct {
        const char* file;
        bool still;
        int thumbnailFrame;
    } cases[] = {
        {"movie.mp4", false, 10},
        {"long.mp4", false, kThumbnailFrame},
        {"large.mp4", false, 5},
        {"still.png", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString source = GeneratedSources::Get().Path(c.file);
        const SourceLoad whole = LoadSource(source, paths, progress, LoadScope::ThumbnailOnly);
        ASSERT_TRUE(whole.outcome) << qPrintable(whole.outcome.detail);
        // A thumbnail-only load stops at the thumbnail frame, so its count is that frame's number.
        ASSERT_EQ(whole.media.frameCount, c.thumbnailFrame);

        TempFolder other;
        const ToolPaths resumed = ResolveToolPaths(other.Path(), other.File("data"));
        ASSERT_TRUE(PrepareWorkFolders(resumed));
        // Decodes just enough to tell a still picture from a movie: one frame for the still,
        // kStillOrMovieFrames for a movie.
        const SourceLoad first = LoadSource(source, resumed, progress, LoadScope::StillOrMovie);
        ASSERT_TRUE(first.outcome) << qPrintable(first.outcome.detail);
        EXPECT_EQ(first.sourceIsImage, c.still);
        EXPECT_EQ(first.media.previewWidth, whole.media.previewWidth);
        EXPECT_EQ(first.media.previewHeight, whole.media.previewHeight);
        // A still picture is complete with its one frame, so nothing is resumed.
        if (c.still) {
            EXPECT_EQ(first.media.frameCount, 1);
            continue;
        }
        EXPECT_EQ(first.media.frameCount, kStillOrMovieFrames);
        // The pending load is given the media that the first load found, and its Probed result is
        // checked before Finish delivers the frames.
        PendingLoad pending(source, resumed, first.media);
        ASSERT_TRUE(pending.Probed().outcome);
        const SourceLoad& decoded = pending.Finish();
        ASSERT_TRUE(decoded.outcome) << qPrintable(decoded.outcome.detail);
        EXPECT_FALSE(decoded.sourceIsImage);
        EXPECT_EQ(decoded.media.frameCount, c.thumbnailFrame);
        const QByteArray thumbnail =
            TempFolder::ReadFile(PreviewFramePath(resumed.clipFolder, c.thumbnailFrame));
        EXPECT_FALSE(thumbnail.isEmpty());
        // The PNG files are compared byte for byte, so the resumed decode has to arrive at the
        // same picture, size and encoding as the whole load.
        EXPECT_EQ(thumbnail,
                  TempFolder::ReadFile(PreviewFramePath(paths.clipFolder, c.thumbnailFrame)));
    }
}

// A resumed decode of a source that is gone fails as a load does, with nothing staged.
TEST_F(SourceLoading, AResumedDecodeOfAMissingSourceFails) {
    const SourceLoad first = LoadSource(GeneratedSources::Get().Path("movie.mp4"), paths, progress,
                                        LoadScope::StillOrMovie);
    ASSERT_TRUE(first.outcome);
    // The media are those of a good load and only the path is wrong, so the failure has to come
    // from the source itself. Probed reports it already, before Finish.
    PendingLoad pending(work.File("gone.mp4"), paths, first.media);
    EXPECT_FALSE(pending.Probed().outcome);
    EXPECT_FALSE(pending.Finish().outcome);
}

} // namespace
