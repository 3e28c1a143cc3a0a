// Frames made in memory written by every format's writer through the conversion job: each frame
// asked for once, no picture file on disk while a movie is written, the thumbnail beside it.
#include "engine/job/textjob.h"
#include "engine/readers/boardfilereader.h"

#include "tempfolder.h"

#include <QDirIterator>
#include <QSet>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// A white column stepping right on black, one pixel per frame; it notes every frame asked for
// and whether a picture file lay below `watched` at that moment.
class SteppingColumn final : public FrameSource {
public:
    SteppingColumn(QSize size, int frames, QString watched)
        : size_(size), frames_(frames), watched_(std::move(watched)) {}
    QSize Size() const override { return size_; }
    int FrameCount() const override { return frames_; }
    // May be called from several threads: the lock covers the notes, while the image is local to
    // the call and is drawn outside the lock.
    QImage Frame(int index) const override {
        {
            const std::lock_guard lock(mutex_);
            asked_.insert(index);
            QDirIterator files(watched_, {"*.bmp", "*.png", "*.rgb", "*.raw"}, QDir::Files,
                               QDirIterator::Subdirectories);
            // Once true it stays true, so a picture file that existed during a single call is
            // still reported at the end.
            pictureFileSeen_ = pictureFileSeen_ || files.hasNext();
        }
        QImage frame(size_, QImage::Format_RGB32);
        frame.fill(qRgb(0, 0, 0));
        for (int y = 0; y < size_.height(); ++y) {
            // The column wraps at the width: in a 32 pixel wide frame, index 23 is drawn at x = 23
            // and index 32 would be at x = 0 again. The 24 frames of the movie cases therefore all
            // differ.
            frame.setPixel(index % size_.width(), y, qRgb(255, 255, 255));
        }
        return frame;
    }
    // Read without the lock, as is PictureFileSeen(), so both are meant for after the conversion
    // has returned.
    QSet<int> Asked() const { return asked_; }
    bool PictureFileSeen() const { return pictureFileSeen_; }

private:
    QSize size_;
    int frames_;
    QString watched_;
    // Mutable, like the notes below, because Frame() is const in the interface and still has to
    // record its calls.
    mutable std::mutex mutex_;
    mutable QSet<int> asked_;
    mutable bool pictureFileSeen_ = false;
};

// Resolves the paths inside the test's own folder, points two tools at the build's binaries and
// creates the work folders, which must happen before a conversion uses them.
ToolPaths PathsIn(const TempFolder& folder) {
    ToolPaths paths = ResolveToolPaths(folder.Path(), folder.Path());
    paths.nalspanPath = QStringLiteral(CLIPVANE_BIN_DIR "/nalspan");
    paths.qzipPath = QStringLiteral(CLIPVANE_BIN_DIR "/qzip");
    PrepareWorkFolders(paths);
    return paths;
}

// Runs one conversion per format in a fresh folder, then reads the output back with the board file
// reader, so writer and reader have to agree on each format.
TEST(MadeFrames, EveryWriterTakesTheFramesStraightFromMemory) {
    const struct {
        BoardFormat format;
        const char* output;
        int frames;
    } cases[] = {
        {BoardFormat::Qmb2, "out.qmb", 24}, {BoardFormat::Qma, "out.qma", 24},
        {BoardFormat::Qmd, "out.qmd", 24},  {BoardFormat::Qia, "out.qia", 1},
        {BoardFormat::Qib, "out.qib", 1},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const ToolPaths paths = PathsIn(folder);
        ConvertParams params;
        // Two modules of 16 pixels across and one down make a board of 32 x 16, exactly the size
        // of the source's frames; any other size is refused.
        params.modulesAcross = 2;
        params.modulesDown = 1;
        params.moduleWidth = 16;
        params.moduleHeight = 16;
        params.fps = 24;
        params.format = c.format;
        params.outputPath = folder.File(c.output);
        const SteppingColumn frames(QSize(32, 16), c.frames, paths.clipTempFolder);
        NullProgress progress;
        const ConversionResult result = RunMadeFramesConversion(params, frames, paths, progress);
        ASSERT_TRUE(result.outcome) << c.output << ": " << qPrintable(result.outcome.detail);
        EXPECT_TRUE(result.thumbnailWritten)
            << c.output << ": " << qPrintable(result.thumbnailMissing);
        EXPECT_EQ(result.frames, c.frames) << c.output;
        QSet<int> every;
        for (int k = 0; k < c.frames; ++k) {
            every.insert(k);
        }
        // Compares which indexes were asked for, 0 to 23 for a movie and 0 alone for a still. A
        // repeated request leaves the set unchanged.
        EXPECT_EQ(frames.Asked(), every) << c.output;
        // The rule against picture files on disk is checked for movies; the one-frame formats are
        // left out of it.
        if (c.frames > 1) {
            EXPECT_FALSE(frames.PictureFileSeen()) << c.output;
        }
        BoardFileBytes file;
        ASSERT_TRUE(file.Open(params.outputPath)) << c.output;
        const BoardFileReport report = InspectBoardFile(file.Bytes());
        EXPECT_TRUE(report.problems.isEmpty())
            << c.output << ": " << qPrintable(report.problems.join("; "));
    }
}

// The parameters keep their default board size, so frames of 32 x 16 do not fit. The job must fail
// with the offending size in its message and leave nothing at the output path.
TEST(MadeFrames, FramesOfAnotherSizeThanTheBoardAreRefusedWithNoFile) {
    TempFolder folder;
    const ToolPaths paths = PathsIn(folder);
    ConvertParams params; // 128 x 64
    params.format = BoardFormat::Qma;
    params.outputPath = folder.File("out.qma");
    const SteppingColumn frames(QSize(32, 16), 4, paths.clipTempFolder);
    NullProgress progress;
    const ConversionResult result = RunMadeFramesConversion(params, frames, paths, progress);
    EXPECT_FALSE(result.outcome);
    EXPECT_TRUE(result.outcome.detail.contains(QLatin1String("32 x 16")))
        << qPrintable(result.outcome.detail);
    EXPECT_FALSE(QFileInfo::exists(params.outputPath));
}

} // namespace
