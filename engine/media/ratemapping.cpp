#include "engine/media/ratemapping.h"

#include <algorithm>
#include <cmath>

namespace {

// A frame position this close below a whole number is that number: the rate's binary fraction
// errs by far less, and two frames of the common rates lie far further apart.
constexpr double kEdge = 1e-7;

} // namespace

RateMapping::RateMapping(int sourceFrames, double sourceRate, int fps, std::uint32_t frameStep)
    : sourceFrames_(static_cast<std::uint64_t>(std::max(sourceFrames, 0))) {
    const double step = std::max<std::uint32_t>(frameStep, 1);
    perFileFrame_ = sourceRate > 0 && fps > 0 ? sourceRate * step / fps : step;
    // A whole number of source frames per file frame is kept exact, so every k-th is taken.
    if (const double whole = std::round(perFileFrame_);
        whole >= 1 && std::abs(perFileFrame_ - whole) <= kEdge) {
        perFileFrame_ = whole;
    }
}

std::uint64_t RateMapping::FileFrames() const {
    const double frames = std::ceil(double(sourceFrames_) / perFileFrame_ - kEdge);
    return frames > 0 ? static_cast<std::uint64_t>(frames) : 0;
}

std::uint64_t RateMapping::SourceFrameOf(std::uint64_t fileFrame) const {
    const double at = std::floor(double(fileFrame) * perFileFrame_ + kEdge);
    const std::uint64_t last = sourceFrames_ > 0 ? sourceFrames_ - 1 : 0;
    return at < double(last) ? static_cast<std::uint64_t>(at) : last;
}

QString RateMapping::SelectExpression() const {
    if (perFileFrame_ <= 1) {
        return {}; // every source frame is on screen at some file frame
    }
    if (perFileFrame_ == std::round(perFileFrame_)) {
        return QStringLiteral("not(mod(n\\,%1))").arg(perFileFrame_, 0, 'f', 0);
    }
    // Frame n passes when the first file frame at or after it, ceil(n / perFileFrame), shows
    // it: the same arithmetic as SourceFrameOf, on the same doubles.
    const QString per = QString::number(perFileFrame_, 'g', 17);
    const QString edge = QString::number(kEdge, 'g', 17);
    return QStringLiteral("eq(floor(ceil((n-%2)/%1)*%1+%2)\\,n)").arg(per, edge);
}
