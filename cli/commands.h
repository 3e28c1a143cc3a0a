#pragma once

#include <QStringList>

#include <span>

// One sub-command of clipvane-cli. `run` gets the arguments after the command's name and
// returns the process exit code (see cli/exitcodes.h).
struct CliCommand {
    const char* name;
    const char* synopsis; // the arguments, for the usage text
    const char* summary;  // one line for --help
    int (*run)(const QStringList& args);
};

std::span<const CliCommand> CliCommands();

// The sub-commands, each in its own file.
int RunHelpCommand(const QStringList& args);
int RunProbeCommand(const QStringList& args);
int RunConvertCommand(const QStringList& args);
int RunInfoCommand(const QStringList& args);
int RunDecodeCommand(const QStringList& args);
int RunUsbCommand(const QStringList& args);
int RunViewCommand(const QStringList& args); // needs a QApplication (see ViewNeedsWidgets)

// True when the arguments ask for the board view, which needs a QApplication.
bool ViewNeedsWidgets(int argc, char** argv);
// True when a window can be shown: a platform is chosen or a display is named.
bool DisplayAvailable();
