// A board made from the source's frames needs no preview frames: written after a load of the
// thumbnail frame alone (the source's frames not counted), its file is the one a full load
// gives, at every rate and for boards that repeat source frames and boards that skip some.
#include "engine/base/toolpaths.h"
#include "engine/job/formatwriters.h"
#include "engine/media/sourceload.h"
#include "engine/writers/boardframes.h"
#include "engine/writers/earlyrun.h"
#include "engine/writers/framesequencewriter.h"
#include "tempfolder.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

#include <gtest/gtest.h>

namespace {

class SourceFrames : public ::testing::Test {
protected:
    void SetUp() override {
        const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg.isEmpty()) {
            GTEST_SKIP() << "ffmpeg is needed";
        }
        // 2 s at 25 fps, larger than its 320 x 240 preview.
        source = work.File("clip.mp4");
        QProcess p;
        p.start(ffmpeg,
                {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=400x300:rate=25:duration=2",
                 "-pix_fmt", "yuv420p", "-y", source});
        ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
    }

    // The file `format` writes for `params` after a load of `scope`, in a program folder of
    // its own.
    // With `taken`, its frames are extracted from before the load on (BeginBoardFrames), and
    // `taken` tells whether the writer took that extraction over.
    QByteArray Written(ConvertParams params, LoadScope scope, const QString& name,
                       bool* counted = nullptr, bool* taken = nullptr) {
        const QString root = work.File(name + u'/');
        QDir().mkpath(root);
        const ToolPaths paths = ResolveToolPaths(root, root);
        EXPECT_TRUE(PrepareWorkFolders(paths));
        params.sourcePath = source;
        std::unique_ptr<EarlyRun> early;
        if (taken) {
            early = BeginBoardFrames(params, paths, StopToken());
            EXPECT_TRUE(early && !early->Folder().isEmpty());
        }
        NullProgress progress;
        const SourceLoad load = LoadSource(source, paths, progress, scope);
        EXPECT_TRUE(load.outcome) << qPrintable(load.outcome.detail);
        if (counted) {
            *counted = load.media.framesCounted;
        }
        EXPECT_TRUE(BoardMadeFromSource(params, load.media));
        params.outputPath = root + QStringLiteral("out.qmd");
        params.crop = {0, 0, std::uint32_t(load.media.previewWidth),
                       std::uint32_t(load.media.previewHeight)};
        WriterContext context{load.media, paths, progress, 0};
        context.early = early.get();
        const Outcome written = WriteQmdFile(params, context);
        EXPECT_TRUE(written) << qPrintable(written.detail);
        if (taken) {
            *taken = early->TakenOver();
        }
        return TempFolder::ReadFile(params.outputPath);
    }

    TempFolder work;
    QString source;
};

TEST_F(SourceFrames, BoardsMadeFromTheSourceAreTheSameWithoutThePreviewFrames) {
    const struct {
        const char* board;
        int across, down, width, height;
    } boards[] = {
        {"322 x 64, every frame kept", 23, 4, 14, 16},
        {"512 x 256, one frame in 6", 32, 16, 16, 16},
    };
    for (const auto& b : boards) {
        for (const int fps : {10, 24, 30, 50}) {
            SCOPED_TRACE(testing::Message() << b.board << " at " << fps << " fps");
            ConvertParams params;
            params.format = BoardFormat::Qmd;
            params.modulesAcross = b.across;
            params.modulesDown = b.down;
            params.moduleWidth = std::uint32_t(b.width);
            params.moduleHeight = std::uint32_t(b.height);
            params.fps = fps;
            ASSERT_TRUE(BoardOutgrowsEveryPreview(params));
            bool counted = true;
            const QByteArray full = Written(params, LoadScope::AllFrames, "full");
            const QByteArray alone = Written(params, LoadScope::ThumbnailOnly, "alone", &counted);
            EXPECT_FALSE(counted);
            ASSERT_GT(full.size(), 64);
            EXPECT_EQ(alone, full);
        }
    }
}

// An extraction begun before the probe, on the arguments of a source at the file's own rate,
// serves the writer when the source's rate gives the same frames, and is ended otherwise;
// the file is the same either way.
TEST_F(SourceFrames, AnExtractionBegunBeforeTheProbeGivesTheSameFile) {
    const struct {
        const char* board;
        int across, down;
        int fps;
        bool taken;
    } cases[] = {
        // One frame in 6 kept: only the source's own rate passes the same frames.
        {"512 x 256", 32, 16, 25, true},
        {"512 x 256", 32, 16, 30, false},
        {"512 x 256", 32, 16, 10, false},
        // Every frame kept: any rate at or above the source's shows every source frame.
        {"322 x 64", 23, 4, 30, true},
        {"322 x 64", 23, 4, 24, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.board << " at " << c.fps << " fps");
        ConvertParams params;
        params.format = BoardFormat::Qmd;
        params.modulesAcross = c.across;
        params.modulesDown = c.down;
        params.moduleWidth = c.across == 23 ? 14 : 16;
        params.moduleHeight = 16;
        params.fps = c.fps;
        bool taken = !c.taken;
        const QByteArray early =
            Written(params, LoadScope::ThumbnailOnly, "early", nullptr, &taken);
        const QByteArray full = Written(params, LoadScope::AllFrames, "full");
        EXPECT_EQ(taken, c.taken);
        ASSERT_GT(full.size(), 64);
        EXPECT_EQ(early, full);
    }
}

} // namespace
