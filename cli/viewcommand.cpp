/*
 * Handles the view command, from the raw arguments to the exit code. ViewNeedsWidgets works on
 * plain argv because MakeCliApplication must be told which application object to build.
 * RunViewCommand then serves help, parses the options, checks that the file can be read and hands
 * it to RunViewWindow. Bad arguments end with the usage code, while an unreadable file or a failed
 * window ends with the failure code.
 */
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/optionsplit.h"
#include "cli/view/viewwindow.h"
#include "engine/job/jobcheck.h"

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

// Returns nullopt with `error` filled in on bad input; otherwise the defaults stand for whatever
// was not given.
std::optional<ViewOptions> ParseViewOptions(const QStringList& args, QString& error) {
    ViewOptions options;
    OptionSplit split;
    if (!SplitOptionArguments(args, QStringLiteral("--module-size"),
                              QStringLiteral("--module-size needs WxH"), split, error)) {
        return std::nullopt;
    }
    // Every value is checked, and each good one overwrites the one before, so the last wins but a
    // bad one anywhere fails.
    for (const QString& sizeText : split.values) {
        static const QRegularExpression kSize(QStringLiteral("^(\\d{1,2})x(\\d{1,2})$"));
        const QRegularExpressionMatch m = kSize.match(sizeText);
        // Text that does not match becomes 0, so the range test below rejects "16" and "0x16" with
        // the same message. Two digits at most cannot overflow toInt.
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

} // namespace

bool ViewNeedsWidgets(int argc, char** argv) {
    // The argc test comes first because argv[1] is no usable string when no command was given.
    return argc > 1 && std::strcmp(argv[1], "view") == 0 && DisplayAvailable();
}

int RunViewCommand(const QStringList& args) {
    if (args.size() == 1 &&
        (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        return RunHelpCommand({QStringLiteral("view")});
    }
    QString error;
    const std::optional<ViewOptions> options = ParseViewOptions(args, error);
    if (!options) {
        std::fprintf(stderr,
                     "clipvane-cli: %s\nusage: clipvane-cli view FILE [--module-size WxH]\n",
                     qPrintable(error));
        return kExitUsage;
    }
    // Checked before a window opens, so that a folder or an unreadable file is reported on the
    // console.
    const QFileInfo file(options->filePath);
    if (!file.isFile() || !file.isReadable()) {
        std::fprintf(stderr, "clipvane-cli: cannot read %s\n", qPrintable(options->filePath));
        return kExitFailed;
    }
    return RunViewWindow(options->filePath, options->moduleSize) == 0 ? kExitOk : kExitFailed;
}
