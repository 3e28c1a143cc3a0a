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

struct ViewOptions {
    QString filePath;
    QSize moduleSize{16, 16};
};

std::optional<ViewOptions> ParseViewOptions(const QStringList& args, QString& error) {
    ViewOptions options;
    static constexpr CliOption kOptions[] = {{"module-size", "WxH"}, {"board", "NAME"}};
    const CliParse parse = ParseCliArguments(args, kOptions);
    if (!parse.outcome) {
        error = parse.outcome.detail;
        return std::nullopt;
    }
    // The board's module grid, unless --module-size gives another.
    if (parse.arguments.IsSet("board")) {
        const BoardLookup board = LoadChosenBoard(parse.arguments.Value("board"));
        if (!board.outcome) {
            error = QStringLiteral("--board: ") + board.outcome.detail;
            return std::nullopt;
        }
        options.moduleSize = QSize(static_cast<int>(board.profile.moduleWidth),
                                   static_cast<int>(board.profile.moduleHeight));
    }
    for (const QString& sizeText : parse.arguments.Values("module-size")) {
        static const QRegularExpression kSize(QStringLiteral("^(\\d{1,2})x(\\d{1,2})$"));
        const QRegularExpressionMatch m = kSize.match(sizeText);
        const int w = m.hasMatch() ? m.captured(1).toInt() : 0;
        const int h = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (w < 1 || h < 1 || w > kModuleSizeLimit || h > kModuleSizeLimit) {
            error = QStringLiteral("--module-size takes WxH with each from 1 to %1, not \"%2\"")
                        .arg(kModuleSizeLimit)
                        .arg(sizeText);
            return std::nullopt;
        }
        options.moduleSize = QSize(w, h);
    }
    const QStringList& positional = parse.arguments.Positional();
    if (positional.size() != 1) {
        error = QStringLiteral("view takes one FILE");
        return std::nullopt;
    }
    options.filePath = positional[0];
    return options;
}

int RunViewCommand(const QStringList& args) {
    QString error;
    const std::optional<ViewOptions> options = ParseViewOptions(args, error);
    if (!options) {
        return UsageError(error);
    }
    const QFileInfo file(options->filePath);
    if (!file.isFile() || !file.isReadable()) {
        return Failed(QStringLiteral("cannot read %1").arg(options->filePath));
    }
    return RunViewWindow(options->filePath, options->moduleSize) == 0 ? kExitOk : kExitFailed;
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
    commands.insert(usb, kViewCommand);
    return commands;
}

bool ViewNeedsWidgets(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "view") != 0 || !DisplayAvailable()) {
        return false;
    }
    QStringList args;
    for (int i = 2; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    return !AsksForHelp(args); // the dispatcher answers help without a window
}
