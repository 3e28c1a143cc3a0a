/*
 * Builds the help text from the command table, so a command added to CliCommands appears without a
 * change here.
 */
#include "cli/usage.h"

#include "cli/commands.h"

QString UsageText() {
    QString text =
        QStringLiteral("usage: clipvane-cli COMMAND [ARGUMENTS]\n"
                       "       clipvane-cli --help | --version\n\n"
                       "Converts movies and pictures for LED display boards.\n\ncommands:\n");
    for (const CliCommand& c : CliCommands()) {
        text +=
            QStringLiteral("  %1 %2\n      %3\n")
                .arg(QLatin1String(c.name), QLatin1String(c.synopsis), QLatin1String(c.summary));
    }
    // These numbers repeat CliExit by hand, so the two must be kept in step.
    text += QStringLiteral("\nexit codes: 0 done, 1 failed, 2 wrong command line\n");
    return text;
}
