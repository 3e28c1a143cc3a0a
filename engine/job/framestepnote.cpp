/*
 * Derives a board's frame step from its pixel count and words it as a note; the note takes its
 * step from the same function, so the two agree.
 */
#include "engine/job/framestepnote.h"

#include "engine/base/bytes.h"
#include "engine/board/framesequencelayout.h"

#include <algorithm>

namespace {

QString OrdinalSuffix(int n) {
    // 11 to 13 take "th" in every hundred, whatever their last digit: 12 and 112 give "th", 22
    // gives "nd".
    if (n % 100 >= 11 && n % 100 <= 13) {
        return QStringLiteral("th");
    }
    switch (n % 10) {
    case 1:
        return QStringLiteral("st");
    case 2:
        return QStringLiteral("nd");
    case 3:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

} // namespace

int BoardFrameStep(const ConvertParams& params) {
    if (params.format != BoardFormat::Qma && params.format != BoardFormat::Qmd) {
        return 1;
    }
    const BoardGeometry board = BoardGeometryOf(params);
    // Each side counts rounded up to even, so 63 x 33 enters as 64 x 34 = 2176; the cast makes the
    // product 64-bit.
    const std::uint64_t pixels =
        std::uint64_t(RoundUpEven(board.boardWidth)) * RoundUpEven(board.boardHeight);
    return static_cast<int>(std::max<std::uint32_t>(1, FrameStepFor(pixels)));
}

QString FrameStepNote(const ConvertParams& params, const QString& pattern) {
    const int step = BoardFrameStep(params);
    if (step <= 1 || params.fps < 1) {
        return {};
    }
    // The rate keeps three significant digits: 25 fps at step 3 reads 8.33, 30 fps at step 2 reads
    // 15.
    return QString(pattern)
        .replace(QLatin1String("%1"), QString::number(step))
        .replace(QLatin1String("%2"), QString::number(double(params.fps) / step, 'g', 3))
        .replace(QLatin1String("%3"), OrdinalSuffix(step));
}
