/*
 * Picks what a command line asks for and returns its exit code. RunCliProgram answers an empty
 * line, --help and --version itself, looks the first argument up in the command table, and passes
 * the remaining arguments on. While a command runs it is registered as the failing command, so
 * that messages from UsageError and Failed belong to it.
 */
#include "cli/dispatch.h"

#include "cli/exitcodes.h"
#include "cli/failure.h"
#include "cli/optionparser.h"
#include "clipvane/version.h"

#include <cstdio>

namespace {

// The match is exact and case-sensitive. The result points into the caller's table, or is nullptr
// when no name matches.
const CliCommand* FindCommand(std::span<const CliCommand> commands, const QString& name) {
    for (const CliCommand& c : commands) {
        if (name == QLatin1String(c.name)) {
            return &c;
        }
    }
    return nullptr;
}

int PrintCommandHelp(const CliCommand& c) {
    std::printf("%s\n  %s\n", qPrintable(UsageLine(c)), c.summary);
    return kExitOk;
}

int RunHelp(const QStringList& args, std::span<const CliCommand> commands) {
    const CliParse parse = ParseCliArguments(args, {});
    if (!parse.outcome) {
        return UsageError(parse.outcome.detail);
    }
    const QStringList& names = parse.arguments.Positional();
    if (names.isEmpty()) {
        std::fputs(qPrintable(UsageText(commands)), stdout);
        return kExitOk;
    }
    if (names.size() > 1) {
        return UsageError(QStringLiteral("help takes one COMMAND"));
    }
    if (const CliCommand* c = FindCommand(commands, names.front())) {
        return PrintCommandHelp(*c);
    }
    return UsageError(
        QStringLiteral("no command \"%1\"; try clipvane-cli --help").arg(names.front()));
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
        // An empty command line counts as a wrong one: the text is the same as for --help, but it
        // goes to standard error with exit code 2.
        std::fputs(qPrintable(UsageText(commands)), stderr);
        return kExitUsage;
    }
    const QString& first = args.front();
    if (AsksForHelp({first})) {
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
    // Tested before the command runs, so help is given even when the other arguments would be
    // refused.
    if (AsksForHelp(rest)) {
        return PrintCommandHelp(*command);
    }
    SetFailingCommand(command, command->takesJson && AsksForJson(rest));
    // A table entry without a run function is served by RunHelp, which needs the whole table and
    // not just its arguments.
    const int exitCode = command->run ? command->run(rest) : RunHelp(rest, commands);
    SetFailingCommand(nullptr);
    return exitCode;
}
