/*
 * Builds ffmpeg filter text from a colour correction, either alone or wrapped in the pixel format
 * conversions of a board encode; both forms share the same channel expressions.
 */
#include "engine/media/correctionfilter.h"

#include <QStringList>

namespace {

// Shortest text that reads back as the same double, so ffmpeg computes what the table does.
QString Exact(double value) {
    // 17 significant digits tell any two doubles apart; fewer could read back as a neighbouring
    // value.
    return QString::number(value, 'g', 17);
}

// lutrgb's three expressions, "r=...:g=...:b=...".
QString LutChannels(const ColourCorrection& correction) {
    static constexpr char kChannels[] = {'r', 'g', 'b'};
    QStringList channels;
    for (int channel = 0; channel < 3; ++channel) {
        // The backslash before each comma keeps ffmpeg from ending the filter there. With scale
        // 255 and gamma 2, val 51 gives 255 x 0.2^2 = 10.2, rounded to 10.
        channels << QStringLiteral("%1=clip(round(%2*pow(val/255\\,%3))\\,0\\,255)")
                        .arg(QLatin1Char(kChannels[channel]))
                        .arg(Exact(CorrectionScale(correction, channel)))
                        .arg(Exact(correction.gamma[channel]));
    }
    return channels.join(u':');
}

} // namespace

QString ColourCorrectionFilter(const ColourCorrection& correction) {
    if (!CorrectionChangesPixels(correction)) {
        return {};
    }
    return QStringLiteral("lutrgb=") + LutChannels(correction);
}

QString BoardEncodeFilters(const ColourCorrection& correction) {
    if (!CorrectionChangesPixels(correction)) {
        return {};
    }
    return QStringLiteral("format=rgb24,lutrgb=threads=1:%1,"
                          "scale=threads=1,format=yuv420p")
        .arg(LutChannels(correction));
}
