// The board preview beside a conversion, each on its own job runner with the real tools and each
// holding its ffmpeg at a gate: a stop of either job leaves the other running to its end.
#include "engine/base/jobrunner.h"
#include "engine/job/conversionjob.h"
#include "ui/boardpreviewrunner.h"

#include "tempfolder.h"
#include "waituntil.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace {

// An ffmpeg that, when its arguments hold `held` (every run when empty), marks `waiting` and
// holds at a gate the test opens, then runs the real one.
class GatedFfmpeg {
public:
    // The file names in the script are glued straight onto folder_.Path(), so that path must end
    // in a slash for the shell to use the same `waiting` and `open` files as Waiting() and Open().
    // The three values go into one arg() call, which keeps a percent sign inside a path from being
    // taken for a later placeholder.
    explicit GatedFfmpeg(const QString& ffmpeg, const QString& held = {}) {
        // An empty `held` makes the case pattern `**`, which matches every argument list; with
        // image2pipe it is `*image2pipe*`, so other runs go straight through. exec puts the real
        // ffmpeg in the shell's place under the same process id, so a stop sent to the started
        // process reaches the tool.
        const QString script = QStringLiteral("#!/bin/sh\n"
                                              "case \"$*\" in *%3*)\n"
                                              "  : > '%1waiting'\n"
                                              "  while [ ! -e '%1open' ]; do sleep 0.01; done\n"
                                              "esac\n"
                                              "exec '%2' \"$@\"\n")
                                   .arg(folder_.Path(), ffmpeg, held);
        path_ = folder_.Write(QStringLiteral("ffmpeg"), script.toUtf8());
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString Path() const { return path_; }
    bool Waiting() const { return QFileInfo::exists(folder_.File(QStringLiteral("waiting"))); }
    // The file's mere existence is the signal, and nothing here removes it, so runs started later
    // pass the gate at once.
    void Open() const { folder_.Write(QStringLiteral("open"), {}); }

private:
    TempFolder folder_;
    QString path_;
};

class PreviewBesideConversion : public ::testing::Test {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, so the body can count on
    // ffmpeg_, source_, media_ and params_ being filled in.
    void SetUp() override {
        ffmpeg_ = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (ffmpeg_.isEmpty()) {
            GTEST_SKIP() << "ffmpeg is needed";
        }
        source_ = work_.File(QStringLiteral("two seconds.mp4"));
        QProcess make;
        make.start(ffmpeg_,
                   {"-v", "error", "-y", "-f", "lavfi", "-i",
                    "testsrc=size=96x64:rate=10:duration=2", "-pix_fmt", "yuv420p", source_});
        ASSERT_TRUE(make.waitForFinished(60000) && make.exitCode() == 0);
        // 2 s at 10 fps, previewed whole, on a board of 3 x 2 modules of 16 x 16.
        media_ = {.width = 96,
                  .height = 64,
                  .frameCount = 20,
                  .frameDurationMs = 100,
                  .previewWidth = 96,
                  .previewHeight = 64};
        params_ = {.sourcePath = source_,
                   .outputPath = work_.File(QStringLiteral("out.qmb")),
                   .modulesAcross = 3,
                   .modulesDown = 2,
                   .fps = 10,
                   .crop = {0, 0, 96, 64},
                   .format = BoardFormat::Qmb2,
                   .filter = {}};
    }

    // Each job gets a clip folder under its own name, preview/clip/ and conversion/clip/, so the
    // two can't meet in their work files. mkpath on the temp folder creates the clip folder above
    // it as well.
    ToolPaths PathsWith(const GatedFfmpeg& gate, const QString& name) const {
        ToolPaths paths;
        paths.ffmpegPath = gate.Path();
        paths.nalspanPath = QStringLiteral(CLIPVANE_BIN_DIR "/nalspan");
        paths.programFolder = work_.Path();
        paths.clipFolder = work_.File(name + QStringLiteral("/clip/"));
        paths.clipTempFolder = paths.clipFolder + QStringLiteral("temp/");
        QDir().mkpath(paths.clipTempFolder);
        return paths;
    }

    QString ffmpeg_;
    TempFolder work_;
    QString source_;
    MediaInfo media_;
    ConvertParams params_;
};

TEST_F(PreviewBesideConversion, AStopOfOneJobLeavesTheOtherRunningToItsEnd) {
    enum class Stopped { Conversion, Preview };
    const struct {
        const char* what;
        Stopped stopped;
        QString previewHeld; // the preview's ffmpeg run that waits: every one, or the decode
    } cases[] = {
        {"conversion stopped", Stopped::Conversion, {}},
        {"preview stopped in its encode", Stopped::Preview, {}},
        {"preview stopped in its decode", Stopped::Preview, QStringLiteral("image2pipe")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Stopped stopped = c.stopped;
        // An output from an earlier case would spoil the checks on whether the conversion wrote
        // its file.
        QFile::remove(params_.outputPath);
        // The gates come before the runners so that they are destroyed after them: the scripts and
        // gate files outlast the jobs that use them.
        const GatedFfmpeg previewGate(ffmpeg_, c.previewHeld);
        const GatedFfmpeg conversionGate(ffmpeg_);
        const ToolPaths previewPaths = PathsWith(previewGate, QStringLiteral("preview"));
        const ToolPaths conversionPaths = PathsWith(conversionGate, QStringLiteral("conversion"));

        BoardPreviewRunner preview;
        std::shared_ptr<BoardPreviewResult> trial;
        QObject::connect(&preview, &BoardPreviewRunner::Finished,
                         [&](const std::shared_ptr<BoardPreviewResult>& r) { trial = r; });
        preview.Request(params_, media_, previewPaths);

        JobRunner conversions;
        std::optional<Outcome> converted;
        QObject::connect(&conversions, &JobRunner::Finished,
                         [&](JobId, const Outcome& outcome) { converted = outcome; });
        // The job reads params_, media_ and conversionPaths by reference, so they have to outlive
        // it. A stopped conversion is turned into a failure with the detail `stopped`, by which
        // the check below tells a stop from another error.
        const JobId conversion = conversions.Start([&](JobContext& job) {
            const WriterContext context{media_, conversionPaths, job.Progress(), 0, job.Stop()};
            const ConversionResult result = RunConversion(params_, context);
            return result.stopped ? Outcome::Failure(QStringLiteral("stopped")) : result.outcome;
        });
        // A failed check below leaves no tool waiting for the runners' ends.
        const struct OpenAtEnd {
            const GatedFfmpeg& a;
            const GatedFfmpeg& b;
            // Locals are destroyed in reverse order, so this runs before the destructors of both
            // runners, and also when an ASSERT leaves the test early.
            ~OpenAtEnd() {
                a.Open();
                b.Open();
            }
        } openAtEnd{previewGate, conversionGate};
        // Both jobs' tools wait at their gates.
        ASSERT_TRUE(WaitUntil([&] { return previewGate.Waiting() && conversionGate.Waiting(); }));

        if (stopped == Stopped::Conversion) {
            conversions.Stop(conversion);
            ASSERT_TRUE(WaitUntil([&] { return converted.has_value(); }));
            EXPECT_EQ(converted->detail, QStringLiteral("stopped"));
            EXPECT_FALSE(QFileInfo::exists(params_.outputPath));
            // The preview's gate is still shut here, so it can't have ended by itself: Busy()
            // shows that the conversion's stop didn't reach it.
            ASSERT_TRUE(preview.Busy());
            previewGate.Open();
            ASSERT_TRUE(WaitUntil([&] { return !preview.Busy(); }));
            ASSERT_TRUE(trial != nullptr);
            ASSERT_TRUE(trial->outcome) << qPrintable(trial->outcome.detail);
            // 3 modules across, each 16 pixels wide.
            EXPECT_EQ(trial->movie.boardWidth, 48);
            EXPECT_FALSE(trial->movie.frames.empty());
        } else {
            preview.Stop();
            // The gate stays shut, so the stop alone must end the held tool.
            ASSERT_TRUE(WaitUntil([&] { return !preview.Busy(); }));
            EXPECT_EQ(trial, nullptr); // a stopped trial delivers nothing
            ASSERT_TRUE(conversions.Running(conversion));
            conversionGate.Open();
            conversions.WaitAll();
            ASSERT_TRUE(converted.has_value());
            EXPECT_TRUE(converted->ok) << qPrintable(converted->detail);
            EXPECT_TRUE(QFileInfo(params_.outputPath).size() > 0);
        }
    }
}

} // namespace
