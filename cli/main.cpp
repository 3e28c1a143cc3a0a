/*
 * Sets up the application object, clears away what killed runs left, and passes control to the
 * command whose name equals the first argument. That command gets the arguments after its name,
 * and its return value becomes the exit code. Help and version are answered before the command
 * table is searched.
 */
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/runworkfolder.h"
#include "cli/usage.h"
#include "clipvane/version.h"

#include "cli/view/viewwindow.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    // Only the board view needs widgets; every other command runs without a display.
    const std::unique_ptr<QCoreApplication> app =
        MakeCliApplication(argc, argv, ViewNeedsWidgets(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("clipvane-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CLIPVANE_VERSION));

    // Work folders of earlier runs that were killed; a running one's stays.
    SweepAbandonedRunFolders();

    // Drops the program's own name, so the command stands first.
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        // A missing command is an error, so the usage goes to standard error; --help asks for it
        // and gets it on standard output.
        std::fputs(qPrintable(UsageText()), stderr);
        return kExitUsage;
    }
    const QString& first = args.front();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        std::fputs(qPrintable(UsageText()), stdout);
        return kExitOk;
    }
    if (first == QLatin1String("--version")) {
        std::printf("clipvane-cli %s\n", CLIPVANE_VERSION);
        return kExitOk;
    }
    for (const CliCommand& c : CliCommands()) {
        if (first == QLatin1String(c.name)) {
            return c.run(args.mid(1));
        }
    }
    std::fprintf(stderr, "clipvane-cli: unknown command \"%s\"; try clipvane-cli --help\n",
                 qPrintable(first));
    return kExitUsage;
}
