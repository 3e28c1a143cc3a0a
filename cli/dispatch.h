#pragma once

#include "cli/commands.h"

#include <QString>
#include <QStringList>

#include <span>

// clipvane-cli's command line: `--help`, `--version`, `help [COMMAND]`, `COMMAND --help` and
// unknown commands are answered here, once for every command; anything else runs the named
// command of `commands`. `args` are the arguments after the program's name; returns the exit
// code.
int RunCliProgram(const QStringList& args, std::span<const CliCommand> commands);

// The whole usage text over `commands`.
QString UsageText(std::span<const CliCommand> commands);
