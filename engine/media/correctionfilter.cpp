#include "engine/media/correctionfilter.h"

namespace {

// Shortest text that reads back as the same double, so ffmpeg computes what the table does.
QString Exact(double value) {
    return QString::number(value, 'g', 17);
}

} // namespace

QString ColourCorrectionFilter(const ColourCorrection& correction) {
    if (!CorrectionChangesPixels(correction)) {
        return {};
    }
    static constexpr char kChannels[] = {'r', 'g', 'b'};
    QStringList channels;
    for (int channel = 0; channel < 3; ++channel) {
        channels << QStringLiteral("%1=clip(round(%2*pow(val/255\\,%3))\\,0\\,255)")
                        .arg(QLatin1Char(kChannels[channel]))
                        .arg(Exact(CorrectionScale(correction, channel)))
                        .arg(Exact(correction.gamma[channel]));
    }
    return QStringLiteral("lutrgb=") + channels.join(u':');
}
