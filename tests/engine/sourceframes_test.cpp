// A board made from the source's frames needs no preview frames: written after a load of the
// thumbnail frame alone (the source's frames not counted), its file is the one a full load
// gives, at every rate and for boards that repeat source frames and boards that skip some.
#include "engine/base/toolpaths.h"
#include "engine/job/formatwriters.h"
#include "engine/media/sourceload.h"
#include "engine/writers/boardframes.h"
#include "engine/writers/framesequencewriter.h"
#include "tempfolder.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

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
    QByteArray Written(ConvertParams params, LoadScope scope, const QString& name,
                       bool* counted = nullptr) {
        const QString root = work.File(name + u'/');
        QDir().mkpath(root);
        const ToolPaths paths = ResolveToolPaths(root, root);
        EXPECT_TRUE(PrepareWorkFolders(paths));
        NullProgress progress;
        const SourceLoad load = LoadSource(source, paths, progress, scope);
        EXPECT_TRUE(load.outcome) << qPrintable(load.outcome.detail);
        if (counted) {
            *counted = load.media.framesCounted;
        }
        EXPECT_TRUE(BoardMadeFromSource(params, load.media));
        params.sourcePath = source;
        params.outputPath = root + QStringLiteral("out.qmd");
        params.crop = {0, 0, std::uint32_t(load.media.previewWidth),
                       std::uint32_t(load.media.previewHeight)};
        const WriterContext context{load.media, paths, progress, 0};
        const Outcome written = WriteQmdFile(params, context);
        EXPECT_TRUE(written) << qPrintable(written.detail);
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

} // namespace
