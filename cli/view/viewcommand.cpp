#include "cli/view/viewcommand.h"

#include "cli/exitcodes.h"
#include "cli/optionsplit.h"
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
    OptionSplit split;
    if (!SplitOptionArguments(args, QStringLiteral("--module-size"),
                              QStringLiteral("--module-size needs WxH"), split, error)) {
        return std::nullopt;
    }
    for (const QString& sizeText : split.values) {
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
    const QStringList& positional = split.positional;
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
        std::fprintf(stderr,
                     "clipvane-cli: %s\nusage: clipvane-cli view FILE [--module-size WxH]\n",
                     qPrintable(error));
        return kExitUsage;
    }
    const QFileInfo file(options->filePath);
    if (!file.isFile() || !file.isReadable()) {
        std::fprintf(stderr, "clipvane-cli: cannot read %s\n", qPrintable(options->filePath));
        return kExitFailed;
    }
    return RunViewWindow(options->filePath, options->moduleSize) == 0 ? kExitOk : kExitFailed;
}

constexpr CliCommand kViewCommand{
    "view", "FILE [--module-size WxH]",
    "play a board file in the board view as the board shows it (needs a display); "
    "--module-size sets the module grid, 16x16 by default",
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
    return argc > 1 && std::strcmp(argv[1], "view") == 0 && DisplayAvailable();
}
