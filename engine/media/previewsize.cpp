/*
 * Fits a source picture into the preview limits twice over, in C++ for a size already known and as
 * an ffmpeg expression for a size only ffmpeg sees, so a change to the arithmetic must be made in
 * both.
 */
#include "engine/media/previewsize.h"

#include <algorithm>

namespace {

constexpr int kMaxWidth = kPreviewMaxWidth;
constexpr int kMaxHeight = kPreviewMaxHeight;
// The single-precision value nearest to 0.001, added to the factor in double precision.
constexpr double kFactorNudge = 0.0010000000474974513;

} // namespace

PreviewSize PreviewSizeOf(int sourceWidth, int sourceHeight) {
    if (sourceWidth <= kMaxWidth && sourceHeight <= kMaxHeight) {
        return {1000, sourceWidth, sourceHeight};
    }
    // One side can be over its limit while the other is 0, which must not reach the divisions
    // below.
    if (sourceWidth <= 0 || sourceHeight <= 0) {
        return {1000, std::max(sourceWidth, 0), std::max(sourceHeight, 0)};
    }
    // 1920 x 1080 gives 166 and 222, so 166 is taken; the nudge makes f 0.167, and 320.64 x 180.36
    // becomes 320 x 180. Without it the width would be 318.
    const int sx = kMaxWidth * 1000 / sourceWidth;
    const int sy = kMaxHeight * 1000 / sourceHeight;
    const int scale = sx < sy ? sx : sy;
    const double f = scale * 0.001 + kFactorNudge;
    const int width = std::min(static_cast<int>(sourceWidth * f), kMaxWidth);
    const int height = std::min((static_cast<int>(sourceHeight * f) + 1) & ~1, kMaxHeight);
    return {scale, width, height};
}

QString PreviewScaleFilter() {
    // Quoted, as the expressions hold commas.
    const QString small = QStringLiteral("lte(iw,%1)*lte(ih,%2)").arg(kMaxWidth).arg(kMaxHeight);
    const QString factor = QStringLiteral("(min(floor(%1/iw),floor(%2/ih))*0.001+%3)")
                               .arg(kMaxWidth * 1000)
                               .arg(kMaxHeight * 1000)
                               .arg(kFactorNudge, 0, 'g', 17);
    const QString width =
        QStringLiteral("if(%1,iw,min(trunc(iw*%2),%3))").arg(small, factor).arg(kMaxWidth);
    // 2*floor((x+1)/2) rounds up to even, as & ~1 does above.
    const QString height = QStringLiteral("if(%1,ih,min(2*floor((trunc(ih*%2)+1)/2),%3))")
                               .arg(small, factor)
                               .arg(kMaxHeight);
    return QStringLiteral("scale=w='%1':h='%2'").arg(width, height);
}

void ApplyPreviewSize(MediaInfo& media) {
    const PreviewSize size = PreviewSizeOf(media.width, media.height);
    media.previewScale = size.scale;
    media.previewWidth = size.width;
    media.previewHeight = size.height;
}
