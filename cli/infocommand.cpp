#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "engine/readers/boardfilereader.h"

#include <algorithm>
#include <cstdio>

namespace {

void PrintLine(const QString& text) {
    std::fputs(qPrintable(text), stdout);
    std::fputc('\n', stdout);
}

// Prints one file's report; true when the file is sound.
bool ReportFile(const QString& path) {
    PrintLine(QStringLiteral("file: ") + path);
    BoardFileBytes file;
    if (!file.Open(path)) {
        PrintLine(QStringLiteral("problem: cannot read the file: ") + file.ErrorString());
        return false;
    }
    const BoardFileReport report = InspectBoardFile(file.Bytes());
    for (const BoardFileField& field : report.fields) {
        PrintLine(field.key + QStringLiteral(": ") + field.value);
    }
    for (const QString& note : report.notes) {
        PrintLine(QStringLiteral("note: ") + note);
    }
    for (const QString& problem : report.problems) {
        PrintLine(QStringLiteral("problem: ") + problem);
    }
    if (report.Sound()) {
        PrintLine(QStringLiteral("ok"));
    }
    return report.Sound();
}

} // namespace

int RunInfoCommand(const QStringList& args) {
    if (args.size() == 1 &&
        (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        return RunHelpCommand({QStringLiteral("info")});
    }
    if (args.isEmpty() || std::any_of(args.begin(), args.end(), [](const QString& a) {
            return a.startsWith(QLatin1String("--"));
        })) {
        std::fputs("usage: clipvane-cli info FILE...\n", stderr);
        return kExitUsage;
    }
    bool allSound = true;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (i > 0) {
            PrintLine({});
        }
        allSound = ReportFile(args[i]) && allSound;
    }
    std::fflush(stdout);
    return allSound ? kExitOk : kExitFailed;
}
