#pragma once

#include <QStringList>

#include <span>

// One sub-command of clipvane-cli. `run` gets the arguments after the command's name and
// returns the process exit code (see cli/exitcodes.h); the dispatcher answers `help` and every
// command's --help itself.
struct CliCommand {
    const char* name;
    const char* synopsis; // the arguments, for the usage text
    const char* summary;  // one line for --help
    int (*run)(const QStringList& args);
    // Takes --json: with it, a failure is printed as one JSON object too (cli/failure.h).
    bool takesJson = false;
};

// The commands that need no widgets, in the order of the usage text; `view`, which opens a
// window, is added by cli/view.
std::span<const CliCommand> CliCommands();

// The sub-commands, each in its own file.
int RunProbeCommand(const QStringList& args);
int RunConvertCommand(const QStringList& args);
int RunTextCommand(const QStringList& args);
int RunInfoCommand(const QStringList& args);
int RunDecodeCommand(const QStringList& args);
int RunUsbCommand(const QStringList& args);
int RunQueueCommand(const QStringList& args);
int RunBoardCommand(const QStringList& args);

// True when a window can be shown: a platform is chosen or a display is named.
bool DisplayAvailable();
