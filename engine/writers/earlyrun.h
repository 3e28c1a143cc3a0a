#pragma once

#include "engine/base/stoptoken.h"
#include "engine/base/toolpaths.h"
#include "engine/base/toolrunner.h"
#include "engine/base/workfolder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// A writer's ffmpeg run begun at the start of a job instead of once the probe has described
// the source, on the arguments a source that needs no filters gives (BeginBoardFrames,
// BeginQmbStream): the writer takes the run over when its own arguments come out the same, and
// otherwise ends it and runs as it would have, so the output is the one it would have made.
// Dropped, it ends its tool and removes its work folder.
class EarlyRun {
public:
    // A work folder `prefix`-XXXXXX below paths.clipTempFolder, in which `start` starts the run
    // on the launch it is given (with the stop set). With `readsLines` the launch passes its
    // output lines on to the taker's handler (none until then).
    EarlyRun(const ToolPaths& paths, const QString& prefix, const StopToken& stop, bool readsLines,
             const std::function<bool(ToolLaunch& launch, const QString& folder)>& start);
    EarlyRun(const EarlyRun&) = delete;
    EarlyRun& operator=(const EarlyRun&) = delete;

    // The work folder (ending with '/') once the run started; empty otherwise.
    QString Folder() const { return started_; }
    // Moves the run into `launch` when it was started with `arguments` (its parameters, as the
    // writer would start it in Folder()) and was not taken yet, its output lines going to
    // `onOutputLine` from now on; else ends it. True when taken.
    bool TakeOver(const QStringList& arguments, ToolLaunch& launch,
                  std::function<void(const QByteArray& line)> onOutputLine = {});
    // Ends the run unless it was taken over: for a writer that has no use for it.
    void End() { launch_.Reset(); }
    // Whether a writer took the run over.
    bool TakenOver() const { return taken_; }

private:
    std::optional<WorkFolder> folder_;
    QString started_;
    std::shared_ptr<std::function<void(const QByteArray&)>> lines_;
    ToolLaunch launch_; // after the folder: it ends first
    bool taken_ = false;
};
