/*
 * Turns the text command's arguments into a TextOptions, or into one error message and no options.
 * ParseTextOptions works in steps that build on each other: message and output path, the format
 * from the output's extension, the board values, the design values, then the checks that need them
 * together. Colours, numbers, alignment and scroll that are not given keep the defaults of
 * TextDesign. The first error ends the parse.
 */
#include "cli/textoptions.h"

#include "cli/boardoptions.h"
#include "cli/optionparser.h"
#include "engine/board/formattable.h"
#include "engine/board/jobcheck.h"
#include "engine/text/textcheck.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

// On a failed read the target keeps its old value; "12px" and "1.5" are both refused.
bool ParseInt(const QString& text, int& value) {
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    if (ok) {
        value = n;
    }
    return ok;
}

// One accepted word of an option and the value it selects.
template <typename T> struct Choice {
    const char* name;
    T value;
};

// The array is taken by reference, so N comes from the table and a new row needs no count. The
// match is case-sensitive: "left" is found, while "Left" returns false and leaves the value alone.
template <typename T, std::size_t N>
bool ParseChoice(const QString& text, const Choice<T> (&choices)[N], T& value) {
    for (const Choice<T>& choice : choices) {
        if (text == QLatin1String(choice.name)) {
            value = choice.value;
            return true;
        }
    }
    return false;
}

constexpr Choice<TextAlign> kAligns[] = {
    {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};
constexpr Choice<TextMotion> kScrolls[] = {
    {"none", TextMotion::Still}, {"left", TextMotion::ScrollLeft}, {"up", TextMotion::ScrollUp}};

} // namespace

std::optional<TextOptions> ParseTextOptions(const QStringList& args, QString& error) {
    // Static, so the table is built at the first call and kept for later ones.
    static const std::vector<CliOption> kOptions = WithBoardValueOptions({
        {"font", "FAMILY"},
        {"size", "PX"},
        {"bold", nullptr},
        {"color", "#RRGGBB"},
        {"background", "#RRGGBB"},
        {"outline", "PX"},
        {"outline-color", "#RRGGBB"},
        {"align", "left|center|right"},
        {"scroll", "none|left|up"},
        {"speed", "PX"},
        {"repeat", "N"},
        {"duration", "S"},
        {"smooth", nullptr},
        {"text-file", "FILE"},
        {"json", nullptr},
        {"board", "NAME"},
    });
    const CliParse parse = ParseCliArguments(args, kOptions);
    if (!parse.outcome) {
        error = parse.outcome.detail;
        return std::nullopt;
    }
    const CliArguments& given = parse.arguments;
    TextOptions o;
    TextDesign& text = o.text;
    ConvertParams& job = o.job;
    // Sets the error and returns nullopt, so a failed option can leave the function in one
    // statement. "--size big" gives: --size wants a pixel size, a whole number (got "big"). The
    // three texts go into one arg() call, so a "%1" typed by the user is not replaced again.
    const auto wrong = [&error](const char* option, const QString& wants, const QString& got) {
        error = QStringLiteral("--%1 wants %2 (got \"%3\")").arg(QLatin1String(option), wants, got);
        return std::nullopt;
    };

    const QStringList positional = given.Positional();
    const bool fromFile = given.IsSet("text-file");
    // With --text-file the message does not come from the command line, so OUTPUT is the only
    // positional argument.
    if (positional.size() != (fromFile ? 1 : 2)) {
        error = fromFile ? QStringLiteral("text --text-file FILE takes one OUTPUT, got %1 "
                                          "arguments")
                               .arg(positional.size())
                         : QStringLiteral("text takes one MESSAGE and one OUTPUT, got %1")
                               .arg(positional.size());
        return std::nullopt;
    }
    if (fromFile) {
        QFile file(given.Value("text-file"));
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("--text-file: cannot read %1: %2")
                        .arg(given.Value("text-file"), file.errorString());
            return std::nullopt;
        }
        text.message = QString::fromUtf8(file.readAll());
        // Strips all line ends at the end of the text, so "HI" followed by two line feeds becomes
        // "HI"; line breaks inside the message stay.
        while (text.message.endsWith(u'\n') || text.message.endsWith(u'\r')) {
            text.message.chop(1); // the file's last line end
        }
    } else {
        text.message = positional[0];
    }
    // OUTPUT is the last argument in both forms, hence back() and not a fixed index.
    job.outputPath = QFileInfo(positional.back()).absoluteFilePath();
    const BoardFormatInfo* format = FormatOfExtension(job.outputPath);
    if (!format) {
        error = QStringLiteral("the output's extension picks the format: .qmb, .qma or .qmd for "
                               "a clip, .qia or .qib for a still text");
        return std::nullopt;
    }
    // Set before ReadJobBoard and BoardGeometryOf, which are handed the job with its format in
    // place.
    job.format = format->format;

    if (const Outcome values = ReadJobBoard(given, job); !values) {
        error = values.detail;
        return std::nullopt;
    }

    text.fontFamily = given.Value("font");
    text.bold = given.IsSet("bold");
    text.smooth = given.IsSet("smooth");
    // The table pairs an option with the address of its field, so a parsed value lands straight in
    // the design; the table of numbers below does the same.
    const struct {
        const char* option;
        QRgb* colour;
    } colours[] = {{"color", &text.color},
                   {"background", &text.background},
                   {"outline-color", &text.outlineColor}};
    for (const auto& colour : colours) {
        if (given.IsSet(colour.option)) {
            const std::optional<QRgb> value = ParseTextColour(given.Value(colour.option));
            if (!value) {
                return wrong(colour.option, QStringLiteral("a colour as #RRGGBB"),
                             given.Value(colour.option));
            }
            *colour.colour = *value;
        }
    }
    const struct {
        const char* option;
        int* value;
        const char* wants;
    } numbers[] = {{"size", &text.sizePx, "a pixel size, a whole number"},
                   {"outline", &text.outline, "pixels, a whole number"},
                   {"speed", &text.speed, "board pixels per second, a whole number"},
                   {"repeat", &text.repeat, "a count, a whole number"}};
    for (const auto& number : numbers) {
        if (given.IsSet(number.option) && !ParseInt(given.Value(number.option), *number.value)) {
            return wrong(number.option, QLatin1String(number.wants), given.Value(number.option));
        }
    }
    // Tested only when the option is given, so "--size 0" is refused here while TextDesign's
    // default is not held to this limit.
    if (given.IsSet("size") && text.sizePx < 1) {
        error = QStringLiteral("--size must be at least 1 pixel (got %1)").arg(text.sizePx);
        return std::nullopt;
    }
    if (given.IsSet("align") && !ParseChoice(given.Value("align"), kAligns, text.align)) {
        return wrong("align", QStringLiteral("left, center or right"), given.Value("align"));
    }
    if (given.IsSet("scroll") && !ParseChoice(given.Value("scroll"), kScrolls, text.motion)) {
        return wrong("scroll", QStringLiteral("none, left or up"), given.Value("scroll"));
    }
    // Read after --scroll has been applied, because --duration is valid only for a still text and
    // --repeat only for a scrolling one.
    const bool scroll = text.motion != TextMotion::Still;
    if (given.IsSet("duration")) {
        bool ok = false;
        text.durationSeconds = given.Value("duration").toDouble(&ok);
        if (!ok) {
            return wrong("duration", QStringLiteral("seconds, a number"), given.Value("duration"));
        }
        if (scroll) {
            error = QStringLiteral("--duration is for a still text; a scroll lasts its passes "
                                   "(--repeat)");
            return std::nullopt;
        }
    }
    // "--repeat 3" ends here both without --scroll and with "--scroll none".
    if (given.IsSet("repeat") && !scroll) {
        error = QStringLiteral("--repeat is for a scrolling text; a still one lasts --duration");
        return std::nullopt;
    }
    const BoardGeometry board = BoardGeometryOf(job);
    const QSize size(static_cast<int>(board.boardWidth), static_cast<int>(board.boardHeight));
    // Comes last, as it needs the finished design and the size of the board that the finished job
    // describes.
    if (const Outcome checked = CheckTextDesign(text, size, format->source == SourceKind::Movie);
        !checked) {
        error = checked.detail;
        return std::nullopt;
    }
    o.json = given.IsSet("json");
    return o;
}
