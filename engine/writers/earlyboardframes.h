#pragma once

#include "engine/base/stoptoken.h"
#include "engine/base/toolpaths.h"
#include "engine/base/toolrunner.h"
#include "engine/base/workfolder.h"
#include "engine/board/convertparams.h"

#include <QString>
#include <QStringList>

#include <optional>

// The frames of a board made from the source's frames (BoardOutgrowsEveryPreview), extracted
// from the start of a job instead of once the probe has described the source: ffmpeg starts
// on the arguments of a source that needs no filters, plays at the file's own rate and is
// shown whole, into a work folder of its own below paths.clipTempFolder. The frame-sequence
// writer takes the extraction over when its own arguments come out the same, and otherwise ends
// it and extracts as it would have; either way the frames are the ones it would have made.
// Dropped, it ends its ffmpeg and removes its folder.
class EarlyBoardFrames {
public:
    EarlyBoardFrames(const ConvertParams& params, const ToolPaths& paths, const StopToken& stop);
    EarlyBoardFrames(const EarlyBoardFrames&) = delete;
    EarlyBoardFrames& operator=(const EarlyBoardFrames&) = delete;

    // The folder the frames go to (ending with '/'); empty when nothing was started.
    QString Folder() const { return started_; }
    // Moves the running extraction into `launch` when it was started with `arguments` (as
    // ExtractBoardFramesArguments gives them for Folder()) and is the only one taken; else ends
    // it. True when taken.
    bool TakeOver(const QStringList& arguments, ToolLaunch& launch);
    // Whether a writer took the extraction over.
    bool TakenOver() const { return taken_; }

private:
    std::optional<WorkFolder> folder_;
    QString started_; // the folder, once ffmpeg started
    bool taken_ = false;
    ToolLaunch launch_; // after the folder: it ends first
};
