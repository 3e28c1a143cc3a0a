/*
 * Turns ffprobe's key=value text into a ProbeReport and derives a frame period from it.
 * ParseProbeText walks the lines, gathers raw upper-case values in one Section and stops at the
 * end of the first video stream. Only then are the values converted; an unusable one falls back to
 * a default, except width and height, which reject the whole report. ReadProbeReport and
 * ReportHasAudio each open the log themselves, so ffprobe must have finished writing it first.
 */
#include "engine/media/probereport.h"

#include "engine/media/mediacommands.h"

#include <QFile>
#include <QList>

#include <cmath>

namespace {

// The leading decimal integer of `value` (0 when there is none), as atoi reads it.
int LeadingInteger(const QByteArray& value) {
    qsizetype i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
        negative = value[i] == '-';
        ++i;
    }
    long long n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        n = n * 10 + (value[i] - '0');
        // Clamping after each digit keeps n far below the range of long long, however many digits
        // follow.
        if (n > 0x7fffffff) {
            n = 0x7fffffff;
        }
    }
    return static_cast<int>(negative ? -n : n);
}

// A decimal floating-point number, or nothing (N/A and other text).
std::optional<double> Number(const QByteArray& value) {
    bool ok = false;
    const double d = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) {
        return std::nullopt;
    }
    return d;
}

// "num/den" as frames per second; 0 for 0/0, N/A and the like.
double Rate(const QByteArray& value) {
    const QList<QByteArray> parts = value.trimmed().split('/');
    const auto num = Number(parts.value(0));
    // A value without a slash counts as a whole rate: "25" gives 25, "30000/1001" about 29.97.
    const auto den = parts.size() == 2 ? Number(parts[1]) : std::optional<double>(1.0);
    if (!num || !den || *num <= 0 || *den <= 0 || parts.size() > 2) {
        return 0;
    }
    return *num / *den;
}

// The raw values of the stream section being read. An empty optional means the key has not
// appeared, which Take relies on.
struct Section {
    bool video = false;
    std::optional<QByteArray> width, height, duration, frames, avgRate, rawRate, rotation, aspect,
        fieldOrder, pixFmt, codec;
};

// "num:den" as a ratio; nothing for N/A, 0:1 and the like.
std::optional<std::pair<int, int>> Ratio(const QByteArray& value) {
    const QList<QByteArray> parts = value.trimmed().split(':');
    if (parts.size() != 2) {
        return std::nullopt;
    }
    bool numOk = false;
    bool denOk = false;
    const int num = parts[0].toInt(&numOk);
    const int den = parts[1].toInt(&denOk);
    if (!numOk || !denOk || num <= 0 || den <= 0) {
        return std::nullopt;
    }
    return std::pair{num, den};
}

bool IsInterlacedOrder(const QByteArray& order) {
    // Compared in upper case because ParseProbeText raises whole lines; other values, such as
    // PROGRESSIVE, count as not interlaced.
    return order == "TT" || order == "BB" || order == "TB" || order == "BT";
}

// Pixel formats that carry transparency: every name with an alpha component, and palettes
// (GIF and PNG palettes hold alpha entries).
bool HasAlphaComponent(const QByteArray& pixFmt) {
    static const char* const kAlphaPrefixes[] = {"RGBA", "BGRA", "ARGB",  "ABGR",
                                                 "YA",   "YUVA", "GBRAP", "PAL8"};
    for (const char* prefix : kAlphaPrefixes) {
        // A prefix match also covers the variants of a format: YUVA420P and YUVA444P10LE both
        // match YUVA, while YUV420P does not.
        if (pixFmt.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

// The first value of a key wins, so a repeated key later in the same stream section cannot replace
// it.
void Take(std::optional<QByteArray>& field, const QByteArray& value) {
    if (!field) {
        field = value;
    }
}

} // namespace

std::optional<ProbeReport> ParseProbeText(const QByteArray& text) {
    Section section;
    bool inStream = false;
    for (const QByteArray& raw : text.split('\n')) {
        QByteArray line = raw;
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        line = line.toUpper();
        if (line == "[STREAM]") {
            // Starting afresh drops what an earlier, non-video stream left behind.
            section = Section{};
            inStream = true;
            continue;
        }
        if (line == "[/STREAM]") {
            if (inStream && section.video) {
                break;
            }
            inStream = false;
            continue;
        }
        if (!inStream) {
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // Markers of blocks nested in the stream, such as [SIDE_DATA], have no '=' and are skipped
        // without leaving the stream. The keys inside them therefore count as the stream's own,
        // which is how ROTATION is found there.
        if (eq < 0) {
            continue;
        }
        const QByteArray key = line.left(eq);
        const QByteArray value = line.mid(eq + 1);
        if (key == "CODEC_TYPE") {
            // The type only marks the section. Values are gathered whatever the type, so keys may
            // stand before or after this one.
            section.video = value == "VIDEO";
        } else if (key == "WIDTH") {
            Take(section.width, value);
        } else if (key == "HEIGHT") {
            Take(section.height, value);
        } else if (key == "DURATION") {
            Take(section.duration, value);
        } else if (key == "NB_FRAMES") {
            Take(section.frames, value);
        } else if (key == "AVG_FRAME_RATE") {
            Take(section.avgRate, value);
        } else if (key == "R_FRAME_RATE") {
            Take(section.rawRate, value);
        } else if (key == "ROTATION") {
            Take(section.rotation, value);
        } else if (key == "SAMPLE_ASPECT_RATIO") {
            Take(section.aspect, value);
        } else if (key == "FIELD_ORDER") {
            Take(section.fieldOrder, value);
        } else if (key == "PIX_FMT") {
            Take(section.pixFmt, value);
        } else if (key == "CODEC_NAME") {
            Take(section.codec, value);
        }
    }
    // A report cut off inside the video section still counts: its lines are all there is.
    if (!section.video) {
        return std::nullopt;
    }
    ProbeReport report;
    report.width = section.width ? LeadingInteger(*section.width) : 0;
    report.height = section.height ? LeadingInteger(*section.height) : 0;
    if (report.width <= 0 || report.height <= 0) {
        return std::nullopt;
    }
    // N/A has no leading digits and so becomes 0, the mark for an unknown count.
    report.frameCount = section.frames ? LeadingInteger(*section.frames) : 0;
    if (section.duration) {
        if (const auto seconds = Number(*section.duration)) {
            report.durationMs = *seconds * 1000.0;
        }
    }
    report.averageRate = section.avgRate ? Rate(*section.avgRate) : 0;
    report.nominalRate = section.rawRate ? Rate(*section.rawRate) : 0;
    report.frameRate = report.averageRate > 0 ? report.averageRate : report.nominalRate;
    if (section.rotation) {
        if (const auto degrees = Number(*section.rotation)) {
            // The remainder of a negative number is negative in C++, hence the second step: -90
            // becomes 270, and 450 becomes 90.
            report.rotation = ((static_cast<int>(std::lround(*degrees)) % 360) + 360) % 360;
        }
    }
    if (section.aspect) {
        if (const auto ratio = Ratio(*section.aspect)) {
            report.aspectNum = ratio->first;
            report.aspectDen = ratio->second;
        }
    }
    report.interlaced = section.fieldOrder && IsInterlacedOrder(section.fieldOrder->trimmed());
    report.hasAlpha = section.pixFmt && HasAlphaComponent(section.pixFmt->trimmed());
    report.codecName = section.codec ? section.codec->trimmed() : QByteArray();
    return report;
}

int FrameDurationMs(const ProbeReport& report, int frameCount) {
    const int frames = frameCount < 1 ? 1 : frameCount;
    if (report.durationMs) {
        // Adding frames - 1 before the division rounds whole milliseconds up: 1001 ms over 10
        // frames is 1010 / 10 = 101, while 1000 ms gives 100.9, cut to 100.
        const double ms = (frames + *report.durationMs - 1.0) / frames;
        return ms <= 0 ? 0 : static_cast<int>(ms);
    }
    if (report.frameRate > 0) {
        // 29.97 frames per second is 33.4 ms per frame, so 34.
        return static_cast<int>(std::ceil(1000.0 / report.frameRate));
    }
    return 0;
}

std::optional<ProbeReport> ReadProbeReport(const QString& logPath) {
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    return ParseProbeText(log.readAll());
}

bool ReportHasAudio(const QString& logPath) {
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return false;
    }
    // Looks at every line without tracking sections, so it also answers for a report that
    // ParseProbeText rejects.
    for (const QByteArray& line : log.readAll().split('\n')) {
        if (line.trimmed().toUpper() == "CODEC_TYPE=AUDIO") {
            return true;
        }
    }
    return false;
}

bool ParseProbeReport(MediaInfo& media, const QString& logPath) {
    const std::optional<ProbeReport> report = ReadProbeReport(logPath);
    if (!report) {
        return false;
    }
    // Takes the size as reported, with neither rotation nor pixel aspect applied;
    // DescribeShownPicture is the one that applies them. Nothing is written before the report has
    // been accepted.
    media.width = report->width;
    media.height = report->height;
    media.frameCount = report->frameCount < 1 ? 1 : report->frameCount;
    media.frameDurationMs = FrameDurationMs(*report, media.frameCount);
    return true;
}
