#include "cli/convertoptions.h"

#include "engine/board/formattable.h"
#include "engine/board/jobcheck.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <type_traits>

namespace {

// Whole numbers only; the ranges are CheckJob's.
template <typename T> bool ParseWhole(const QString& text, T& value) {
    bool ok = false;
    const T n = std::is_signed_v<T> ? T(text.toInt(&ok, 10)) : T(text.toUInt(&ok, 10));
    if (ok) {
        value = n;
    }
    return ok;
}
constexpr auto ParseInt = ParseWhole<int>;
constexpr auto ParseUnsigned = ParseWhole<std::uint32_t>;

// "AxB".
template <typename T, typename Parse> bool ParsePair(const QString& text, Parse parse, T& a, T& b) {
    const QStringList parts = text.toLower().split(u'x');
    return parts.size() == 2 && parse(parts[0], a) && parse(parts[1], b);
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
    // A refusal of CheckJob's for an option's values, as "--option: <detail>".
    const auto refused = [&error](const char* option, const Outcome& checked) {
        if (!checked) {
            error = QLatin1String(option) + QStringLiteral(": ") + checked.detail;
        }
        return !checked;
    };
    ConvertOptions o;
    ConvertParams& job = o.job;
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
    job.sourcePath = QFileInfo(positional[0]).absoluteFilePath();
    job.outputPath = QFileInfo(positional[1]).absoluteFilePath();
    const BoardFormatInfo* format = FormatOfExtension(job.outputPath);
    if (!format) {
        error = QStringLiteral("the output's extension picks the format: .qmb, .qma or .qmd for "
                               "movies, .qia or .qib for still pictures");
        return std::nullopt;
    }
    job.format = format->format;
    if (parser.isSet(modules)) {
        if (!ParsePair(parser.value(modules), ParseInt, job.modulesAcross, job.modulesDown)) {
            error = QStringLiteral("--modules wants ACROSSxDOWN, two whole numbers (got \"%1\")")
                        .arg(parser.value(modules));
            return std::nullopt;
        }
        if (refused("--modules", CheckModules(job.modulesAcross, job.modulesDown))) {
            return std::nullopt;
        }
    }
    if (parser.isSet(moduleSize)) {
        if (!ParsePair(parser.value(moduleSize), ParseUnsigned, job.moduleWidth,
                       job.moduleHeight)) {
            error = QStringLiteral("--module-size wants WIDTHxHEIGHT in pixels, two whole "
                                   "numbers (got \"%1\")")
                        .arg(parser.value(moduleSize));
            return std::nullopt;
        }
        if (refused("--module-size", CheckModuleSize(job.moduleWidth, job.moduleHeight))) {
            return std::nullopt;
        }
    }
    if (parser.isSet(fps)) {
        if (!ParseInt(parser.value(fps), job.fps)) {
            error = QStringLiteral("--fps wants frames per second, a whole number (got \"%1\")")
                        .arg(parser.value(fps));
            return std::nullopt;
        }
        if (refused("--fps", CheckFps(job.fps))) {
            return std::nullopt;
        }
    }
    if (parser.isSet(crop)) {
        const QStringList parts = parser.value(crop).split(u',');
        CropRect& c = job.crop;
        if (parts.size() != 4 || !ParseUnsigned(parts[0], c.x) || !ParseUnsigned(parts[1], c.y) ||
            !ParseUnsigned(parts[2], c.width) || !ParseUnsigned(parts[3], c.height) ||
            c.width < 1 || c.height < 1) {
            error = QStringLiteral("--crop wants X,Y,W,H in preview pixels, W and H at least 1 "
                                   "(got \"%1\")")
                        .arg(parser.value(crop));
            return std::nullopt;
        }
        o.wholePreview = false; // checked against the preview once the source is loaded
    }
    if (parser.isSet(filter)) {
        if (!ParseInt(parser.value(filter), job.filter.level)) {
            error = QStringLiteral("--filter wants a level, a whole number (got \"%1\")")
                        .arg(parser.value(filter));
            return std::nullopt;
        }
        job.filter.enabled = true;
        if (refused("--filter", CheckFilterLevel(job.filter.level))) {
            return std::nullopt;
        }
    }
    if (parser.isSet(qmc1)) {
        if (job.format != BoardFormat::Qmb2) {
            error = QStringLiteral("--qmc1 applies to .qmb output only");
            return std::nullopt;
        }
        job.format = BoardFormat::Qmc1;
    }
    o.json = parser.isSet(json);
    return o;
}
