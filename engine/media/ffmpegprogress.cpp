/*
 * Turns ffmpeg's progress lines into a percentage that only rises, and supplies the options that
 * make ffmpeg write them. Feed takes one line at a time and keeps the highest value so far. A
 * known duration takes precedence, and frames are counted only without one.
 */
#include "engine/media/ffmpegprogress.h"

#include <QStringList>

#include <algorithm>

bool FfmpegProgress::Feed(const QByteArray& line) {
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) {
        return false;
    }
    const QByteArray key = line.left(eq).trimmed();
    const QByteArray value = line.mid(eq + 1).trimmed();
    // Starting from the present value means that an unknown key or a value that is no number, such
    // as "N/A", changes nothing and returns false.
    int percent = percent_;
    bool ok = false;
    if (key == "progress" && value == "end") {
        percent = 100;
    } else if (key == "out_time_us" && expectedDurationMs_ > 0) {
        const long long us = value.toLongLong(&ok);
        if (ok && us >= 0) {
            // Microseconds over milliseconds times 10 is already a percentage: 2,500,000 us of
            // 10,000 ms gives 2,500,000 / 100,000 = 25.
            percent = static_cast<int>(double(us) / (expectedDurationMs_ * 10.0));
        }
    } else if (key == "frame" && expectedDurationMs_ <= 0 && expectedFrames_ > 0) {
        const long long frames = value.toLongLong(&ok);
        if (ok && frames >= 0) {
            percent = static_cast<int>(frames * 100 / expectedFrames_);
        }
    }
    // Only the end reaches 100; the count never goes back.
    percent = std::max(percent_, std::min(percent, key == "progress" ? 100 : 99));
    if (percent == percent_) {
        return false;
    }
    percent_ = percent;
    return true;
}

QStringList WithProgressOutput(const QStringList& arguments) {
    return QStringList{QStringLiteral("-progress"), QStringLiteral("pipe:1"),
                       QStringLiteral("-stats_period"), QStringLiteral("0.1"),
                       QStringLiteral("-nostats")} +
           arguments;
}
