#pragma once

#include "cli/commands.h"
#include "cli/exitcodes.h"

#include <QString>

// clipvane-cli's one failure form on standard error: "clipvane-cli: COMMAND: message", and
// after a wrong command line the command's usage line. The dispatcher names the command that
// runs; outside a command the form is "clipvane-cli: message". A command run with --json ends
// instead with one JSON object on standard output, as its result would be:
// {"error":"message","exit":N}, with "usage" after a wrong command line.

// Names the command the failures below belong to (nullptr for none), and whether they end as
// a JSON object.
void SetFailingCommand(const CliCommand* command, bool json = false);

// Prints the failure form for a trouble that does not end the command (on standard error,
// also with --json).
void Warn(const QString& message);

// Prints the failure form and returns `exitCode`.
int Failed(const QString& message, int exitCode = kExitFailed);

// Prints the failure form and the usage line; returns kExitUsage.
int UsageError(const QString& message);

// The usage line of `command`: "usage: clipvane-cli NAME SYNOPSIS".
QString UsageLine(const CliCommand& command);
