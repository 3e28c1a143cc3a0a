#pragma once

#include "cli/commands.h"

#include <vector>

// `clipvane-cli view`, the one command with a window, and the program's whole command table.

// Every command of clipvane-cli: CliCommands() with `view` in its place before `usb`.
std::vector<CliCommand> CliCommandsWithView();

// True when the arguments ask for the board view, which needs a QApplication.
bool ViewNeedsWidgets(int argc, char** argv);
