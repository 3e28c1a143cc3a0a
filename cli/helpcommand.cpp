/*
 * Prints the whole usage text when called without arguments, else the usage of the command named
 * by the first one; other commands pass their own name here to answer --help.
 */
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/usage.h"

#include <cstdio>

int RunHelpCommand(const QStringList& args) {
    if (args.isEmpty()) {
        std::fputs(qPrintable(UsageText()), stdout);
        return kExitOk;
    }
    for (const CliCommand& c : CliCommands()) {
        if (args.front() == QLatin1String(c.name)) {
            std::printf("usage: clipvane-cli %s %s\n  %s\n", c.name, c.synopsis, c.summary);
            return kExitOk;
        }
    }
    std::fprintf(stderr, "clipvane-cli: no command \"%s\"; try clipvane-cli --help\n",
                 qPrintable(args.front()));
    return kExitUsage;
}
