#pragma once

#include "engine/base/stoptoken.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;

// One started external tool. The caller owns it from the start to the end of its wait.
struct ToolLaunch {
    ToolLaunch();
    ~ToolLaunch();
    ToolLaunch(ToolLaunch&&) noexcept;
    ToolLaunch& operator=(ToolLaunch&&) noexcept;

    QString program;
    QStringList parameters; // the argument list, one entry per argument
    QString workingFolder;  // no trailing separator; empty means the current folder
    // When set, the tool's standard output is written there (by this process, so that a failed
    // write is known with its cause: OutputError).
    QString standardOutputFile;
    // When set before the start (and no output file is given), called with each line the tool
    // writes to its standard output, without the line end, on the waiting thread.
    std::function<void(const QByteArray& line)> onOutputLine;
    // When set instead (and no output file is given), called with the standard output as it
    // arrives, in pieces of any size, on the waiting thread: for binary output.
    std::function<void(const QByteArray& bytes)> onOutputBytes;
    // When set before the start, the tool's standard input: called for the next piece each
    // time the earlier ones have mostly gone to the tool, on the waiting thread (as the wait
    // serves events); an empty piece closes the input. Unset: the input is empty.
    std::function<QByteArray()> feedInput;
    // The job's stop: a start with a stopped token is refused, and when it stops the tool is
    // ended (terminate, then kill what still runs after 2 s) once its thread serves events,
    // as it does while WaitForTool waits. Tools of other jobs run on.
    StopToken stop;

    // Set by a successful start; empty when the start failed or was never made.
    std::unique_ptr<QProcess> process;
    std::shared_ptr<QByteArray> errorTail;
    std::shared_ptr<QString> outputError;
    QString startError;                      // why the start failed, with the system's cause
    std::unique_ptr<StopCallback> stopWatch; // ends the process when `stop` stops

    bool Started() const { return process != nullptr; }
    void Reset(); // drops the process (ending one that still runs) and its stop registration
    int ExitCode() const;          // valid after the wait; -1 when the tool never ran
    QString ErrorTail() const;     // the last few kilobytes of the tool's standard error
    QString LastErrorLine() const; // the last line of it that is not blank, trimmed
    // The line of the tool's standard error that says why it failed: the last one that holds
    // the system's text for an error ("av_interleaved_write_frame(): Input/output error"),
    // else the last one that reports an error or a failure other than ffmpeg's closing lines
    // ("Conversion failed!", "Error initializing output stream ...", "Error marking filters as
    // finished", "Cannot determine format of input stream ..."; those only when no other line
    // does); lines end with '\n' or, as ffmpeg's progress does, '\r'. Empty when the tool
    // named no cause.
    QString CauseLine() const;
    // "ffmpeg: <CauseLine>", or what the tool's end said when it named no cause ("ffmpeg ended
    // with exit code 0 and named no cause", "could not start ffmpeg: <cause>").
    QString Cause() const;
    // Why the standard output file could not be written, with the system's cause; empty when
    // it was written whole (or none was asked for).
    QString OutputError() const;
};

// Starts `program` with `parameters` in `workingFolder`, hidden, without a shell.
// Returns true when the process was started. It does not wait.
bool StartTool(ToolLaunch& launch, const QString& program, const QStringList& parameters,
               const QString& workingFolder, const QString& standardOutputFile = {});

// Returns once the started process has ended, whatever its exit code. While it waits the
// thread's events are served (repaints, timers) without spinning. Returns at once when the
// launch holds no process. Always true.
bool WaitForTool(ToolLaunch& launch);

// Checks that `filePath` opens for reading, then starts `program` in the file's folder with
// the full path as its one argument. False, with nothing started, when the file cannot be read.
bool StartToolOnFile(ToolLaunch& launch, const QString& program, const QString& filePath);

// As StartToolOnFile, but the one argument is the bare file name.
bool StartToolOnFileName(ToolLaunch& launch, const QString& program, const QString& filePath);

// Serves every event now waiting in the thread's queue.
void PumpPendingMessages();
