#include "cli/dispatch.h"

#include "cli/exitcodes.h"
#include "clipvane/version.h"

#include <cstdio>

namespace {

bool IsHelpOption(const QString& arg) {
    return arg == QLatin1String("--help") || arg == QLatin1String("-h");
}

const CliCommand* FindCommand(std::span<const CliCommand> commands, const QString& name) {
    for (const CliCommand& c : commands) {
        if (name == QLatin1String(c.name)) {
            return &c;
        }
    }
    return nullptr;
}

int PrintCommandHelp(const CliCommand& c) {
    std::printf("usage: clipvane-cli %s %s\n  %s\n", c.name, c.synopsis, c.summary);
    return kExitOk;
}

int RunHelp(const QStringList& args, std::span<const CliCommand> commands) {
    if (args.isEmpty()) {
        std::fputs(qPrintable(UsageText(commands)), stdout);
        return kExitOk;
    }
    if (const CliCommand* c = FindCommand(commands, args.front())) {
        return PrintCommandHelp(*c);
    }
    std::fprintf(stderr, "clipvane-cli: no command \"%s\"; try clipvane-cli --help\n",
                 qPrintable(args.front()));
    return kExitUsage;
}

} // namespace

QString UsageText(std::span<const CliCommand> commands) {
    QString text =
        QStringLiteral("usage: clipvane-cli COMMAND [ARGUMENTS]\n"
                       "       clipvane-cli --help | --version\n\n"
                       "Converts movies and pictures for LED display boards.\n\ncommands:\n");
    for (const CliCommand& c : commands) {
        text +=
            QStringLiteral("  %1 %2\n      %3\n")
                .arg(QLatin1String(c.name), QLatin1String(c.synopsis), QLatin1String(c.summary));
    }
    text += QStringLiteral("\nexit codes: 0 done, 1 failed, 2 wrong command line\n");
    return text;
}

int RunCliProgram(const QStringList& args, std::span<const CliCommand> commands) {
    if (args.isEmpty()) {
        std::fputs(qPrintable(UsageText(commands)), stderr);
        return kExitUsage;
    }
    const QString& first = args.front();
    if (IsHelpOption(first)) {
        std::fputs(qPrintable(UsageText(commands)), stdout);
        return kExitOk;
    }
    if (first == QLatin1String("--version")) {
        std::printf("clipvane-cli %s\n", CLIPVANE_VERSION);
        return kExitOk;
    }
    const CliCommand* command = FindCommand(commands, first);
    if (!command) {
        std::fprintf(stderr, "clipvane-cli: unknown command \"%s\"; try clipvane-cli --help\n",
                     qPrintable(first));
        return kExitUsage;
    }
    const QStringList rest = args.mid(1);
    for (const QString& arg : rest) {
        if (IsHelpOption(arg)) {
            return PrintCommandHelp(*command);
        }
    }
    return command->run ? command->run(rest) : RunHelp(rest, commands);
}
