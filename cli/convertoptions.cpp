#include "cli/convertoptions.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

// The movie format value the container writer reads as its second header variant.
constexpr int kQmc1MovieFormat = 3;

bool ParseInt(const QString& text, int low, int high, int& value) {
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    if (!ok || n < low || n > high) {
        return false;
    }
    value = n;
    return true;
}

// "AxB" with both parts in [low, high].
bool ParsePair(const QString& text, int low, int high, int& a, int& b) {
    const QStringList parts = text.toLower().split(u'x');
    return parts.size() == 2 && ParseInt(parts[0], low, high, a) &&
           ParseInt(parts[1], low, high, b);
}

const OutputFormat* FormatOfExtension(const QString& outputPath) {
    const QString suffix = u'.' + QFileInfo(outputPath).suffix().toLower();
    for (const OutputFormat& f : OutputFormats()) {
        if (suffix == QLatin1String(f.extension)) {
            return &f;
        }
    }
    return nullptr;
}

} // namespace

std::optional<ConvertOptions> ParseConvertOptions(const QStringList& args, QString& error) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({"h", "help"}, "help");
    const QCommandLineOption modules("modules", "modules", "AxD");
    const QCommandLineOption moduleSize("module-size", "module size", "WxH");
    const QCommandLineOption fps("fps", "fps", "N");
    const QCommandLineOption crop("crop", "crop", "X,Y,W,H");
    const QCommandLineOption filter("filter", "filter", "LEVEL");
    const QCommandLineOption qmc1("qmc1", "qmc1");
    const QCommandLineOption json("json", "json");
    parser.addOptions({help, modules, moduleSize, fps, crop, filter, qmc1, json});
    if (!parser.parse(QStringList{QStringLiteral("clipvane-cli convert")} + args)) {
        error = parser.errorText();
        return std::nullopt;
    }
    ConvertOptions o;
    if (parser.isSet(help)) {
        o.help = true;
        return o;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2) {
        error = QStringLiteral("convert takes one SOURCE and one OUTPUT, got %1")
                    .arg(positional.size());
        return std::nullopt;
    }
    o.sourcePath = QFileInfo(positional[0]).absoluteFilePath();
    o.outputPath = QFileInfo(positional[1]).absoluteFilePath();
    o.format = FormatOfExtension(o.outputPath);
    if (!o.format) {
        error = QStringLiteral("the output's extension picks the format: .qmb, .qma or .qmd for "
                               "movies, .qia or .qib for still pictures");
        return std::nullopt;
    }
    if (parser.isSet(modules) &&
        !ParsePair(parser.value(modules), 1, 1024, o.modulesAcross, o.modulesDown)) {
        error = QStringLiteral("--modules wants ACROSSxDOWN, each 1 to 1024 (got \"%1\")")
                    .arg(parser.value(modules));
        return std::nullopt;
    }
    if (parser.isSet(moduleSize) &&
        !ParsePair(parser.value(moduleSize), 1, 64, o.moduleWidth, o.moduleHeight)) {
        error = QStringLiteral("--module-size wants WIDTHxHEIGHT in pixels, each 1 to 64 "
                               "(got \"%1\")")
                    .arg(parser.value(moduleSize));
        return std::nullopt;
    }
    if (parser.isSet(fps) && !ParseInt(parser.value(fps), 1, 120, o.fps)) {
        error = QStringLiteral("--fps wants frames per second, 1 to 120 (got \"%1\")")
                    .arg(parser.value(fps));
        return std::nullopt;
    }
    if (parser.isSet(crop)) {
        const QStringList parts = parser.value(crop).split(u',');
        if (parts.size() != 4 || !ParseInt(parts[0], 0, 65535, o.cropX) ||
            !ParseInt(parts[1], 0, 65535, o.cropY) || !ParseInt(parts[2], 1, 65535, o.cropW) ||
            !ParseInt(parts[3], 1, 65535, o.cropH)) {
            error = QStringLiteral("--crop wants X,Y,W,H in preview pixels, W and H at least 1 "
                                   "(got \"%1\")")
                        .arg(parser.value(crop));
            return std::nullopt;
        }
        o.wholePreview = false;
    }
    if (parser.isSet(filter)) {
        if (!ParseInt(parser.value(filter), 0, 100, o.filterLevel)) {
            error = QStringLiteral("--filter wants a level from 0 to 100 (got \"%1\")")
                        .arg(parser.value(filter));
            return std::nullopt;
        }
        o.filterEnabled = true;
    }
    o.qmc1 = parser.isSet(qmc1);
    o.json = parser.isSet(json);
    if (o.qmc1 && QLatin1String(o.format->extension) != QLatin1String(".qmb")) {
        error = QStringLiteral("--qmc1 applies to .qmb output only");
        return std::nullopt;
    }
    return o;
}

int FormatFieldFor(const ConvertOptions& options) {
    const OutputFormat& f = *options.format;
    if (f.pick == OutputFormat::Pick::NotZero) {
        return 1;
    }
    if (f.pick == OutputFormat::Pick::Any) {
        return options.qmc1 ? kQmc1MovieFormat : 0;
    }
    return f.value;
}
