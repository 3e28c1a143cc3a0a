/*
 * Starts ffmpeg on the board's frames with guessed arguments and hands the running launch to the
 * writer if the guess holds. When the constructor gives up at a step, Folder() stays empty and the
 * writer extracts for itself. The work folder stays with this object even after a takeover, so the
 * object must live until the frames have been read.
 */
#include "engine/writers/earlyboardframes.h"

#include "engine/base/bytes.h"
#include "engine/board/framesequencelayout.h"
#include "engine/media/mediacommands.h"
#include "engine/media/ratemapping.h"
#include "engine/writers/boardsize.h"

#include <QDir>

EarlyBoardFrames::EarlyBoardFrames(const ConvertParams& params, const ToolPaths& paths,
                                   const StopToken& stop) {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    // The reason is dropped here because the writer checks the board size again and reports it.
    if (!CheckBoardSize(params, QLatin1String("board"), width, height).isEmpty() ||
        paths.clipTempFolder.isEmpty() || !QDir().mkpath(paths.clipTempFolder)) {
        return;
    }
    folder_.emplace(paths.clipTempFolder, QStringLiteral("job-frames"));
    if (!folder_->IsValid()) {
        folder_.reset();
        return;
    }
    // The writer derives its even sides and frame step the same way; a difference here would
    // change the arguments and waste the run.
    const auto evenWidth = RoundUpEven(static_cast<std::uint32_t>(width));
    const auto evenHeight = RoundUpEven(static_cast<std::uint32_t>(height));
    const std::uint32_t step = FrameStepFor(std::uint64_t(evenWidth) * evenHeight);
    // A source rate of 0 is taken as the file's own.
    const QString select = RateMapping(1, 0, params.fps, step).SelectExpression();
    launch_.stop = stop;
    if (ExtractBoardFrames(launch_, paths.ffmpegPath, params.sourcePath, folder_->Path(),
                           static_cast<int>(evenWidth), static_cast<int>(evenHeight), select, 0,
                           0, 0, 0, QString())) {
        started_ = folder_->Path();
    }
}

bool EarlyBoardFrames::TakeOver(const QStringList& arguments, ToolLaunch& launch) {
    if (!launch_.Started() || launch_.parameters != arguments) {
        launch_.Reset();
        return false;
    }
    launch = std::move(launch_);
    // A fresh launch replaces the moved-from one, so a second TakeOver finds nothing started.
    launch_ = ToolLaunch();
    taken_ = true;
    return true;
}
