/*
 * Adds the board view to the command table and runs it. The program entry asks ViewNeedsWidgets
 * first, because the kind of application object must be settled before parsing starts; the
 * dispatcher later calls RunViewCommand through the table entry. That turns the arguments into a
 * ViewOptions, checks the file and hands over to RunViewWindow, so a wrong command line or an
 * unreadable file ends the run before a window appears.
 */
#include "cli/view/viewcommand.h"

#include "cli/boardoptions.h"
#include "cli/exitcodes.h"
#include "cli/failure.h"
#include "cli/optionparser.h"
#include "cli/view/viewwindow.h"
#include "engine/board/jobcheck.h"

#include <algorithm>

#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr int kModuleSizeLimit = static_cast<int>(kModuleSizeMax);

// A failed outcome leaves the other fields at their defaults, so callers look at it first.
struct ViewOptions {
    Outcome outcome; // what is wrong with the command line
    QString filePath{};
    QSize moduleSize{16, 16};
};

// "WxH" with each side from 1 to the module size limit.
std::optional<QSize> ModuleSizeOf(const QString& text) {
    static const QRegularExpression kSize(QStringLiteral("^(\\d{1,2})x(\\d{1,2})$"));
    const QRegularExpressionMatch m = kSize.match(text);
    // No match leaves both sides 0, which the range check below refuses together with a typed
    // zero: "16x" and "0x16" both give nothing. Two digits at most keep toInt from overflowing.
    const int w = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int h = m.hasMatch() ? m.captured(2).toInt() : 0;
    if (w < 1 || h < 1 || w > kModuleSizeLimit || h > kModuleSizeLimit) {
        return std::nullopt;
    }
    return QSize(w, h);
}

ViewOptions ParseViewOptions(const QStringList& args) {
    static constexpr CliOption kOptions[] = {{"module-size", "WxH"}, {"board", "NAME"}};
    const CliParse parse = ParseCliArguments(args, kOptions);
    if (!parse.outcome) {
        return {parse.outcome};
    }
    ViewOptions options{Outcome::Success()};
    // The board's module grid, unless --module-size gives another.
    if (parse.arguments.IsSet("board")) {
        const BoardLookup board = LoadChosenBoard(parse.arguments.Value("board"));
        if (!board.outcome) {
            return {Outcome::Failure(QStringLiteral("--board: ") + board.outcome.detail)};
        }
        options.moduleSize = QSize(static_cast<int>(board.profile.moduleWidth),
                                   static_cast<int>(board.profile.moduleHeight));
    }
    // Runs after the board lookup so that an explicit size wins: a 16x32 board with --module-size
    // 8x8 gives 8x8. Every size given is checked, and the last one stays.
    for (const QString& sizeText : parse.arguments.Values("module-size")) {
        const std::optional<QSize> size = ModuleSizeOf(sizeText);
        if (!size) {
            return {Outcome::Failure(
                QStringLiteral("--module-size takes WxH with each from 1 to %1, not \"%2\"")
                    .arg(kModuleSizeLimit)
                    .arg(sizeText))};
        }
        options.moduleSize = *size;
    }
    const QStringList& positional = parse.arguments.Positional();
    if (positional.size() != 1) {
        return {Outcome::Failure(QStringLiteral("view takes one FILE"))};
    }
    options.filePath = positional[0];
    return options;
}

int RunViewCommand(const QStringList& args) {
    const ViewOptions options = ParseViewOptions(args);
    if (!options.outcome) {
        return UsageError(options.outcome.detail);
    }
    const QFileInfo file(options.filePath);
    // A folder is refused here too, since isFile holds just for a file or a link to one.
    if (!file.isFile() || !file.isReadable()) {
        return Failed(QStringLiteral("cannot read %1").arg(options.filePath));
    }
    return RunViewWindow(options.filePath, options.moduleSize) == 0 ? kExitOk : kExitFailed;
}

constexpr CliCommand kViewCommand{
    "view", "FILE [--board NAME|FILE.json] [--module-size WxH]",
    "play a board file in the board view as the board shows it (needs a display); "
    "--module-size sets the module grid, 16x16 by default or the module size of the board "
    "--board names",
    &RunViewCommand};

} // namespace

std::vector<CliCommand> CliCommandsWithView() {
    const std::span<const CliCommand> rest = CliCommands();
    std::vector<CliCommand> commands(rest.begin(), rest.end());
    const auto usb = std::find_if(commands.begin(), commands.end(), [](const CliCommand& c) {
        return std::strcmp(c.name, "usb") == 0;
    });
    // insert puts the entry before the position found; in a table without "usb" that is the end,
    // so view would come last.
    commands.insert(usb, kViewCommand);
    return commands;
}

bool ViewNeedsWidgets(int argc, char** argv) {
    // Without a display the answer is false even for view: a QApplication would abort the process,
    // while a plain QCoreApplication lets RunViewWindow report the problem.
    if (argc < 2 || std::strcmp(argv[1], "view") != 0 || !DisplayAvailable()) {
        return false;
    }
    QStringList args;
    for (int i = 2; i < argc; ++i) {
        // No application object exists yet, so the raw arguments are decoded here instead of being
        // taken from QCoreApplication::arguments().
        args << QString::fromLocal8Bit(argv[i]);
    }
    return !AsksForHelp(args); // the dispatcher answers help without a window
}
