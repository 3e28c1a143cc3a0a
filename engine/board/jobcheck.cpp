/*
 * Checks a conversion job before it is run, value by value and then for combinations that a format
 * cannot hold. Each check returns success or a refusal whose text gives the limit and the value
 * found. CheckJob puts them together and returns the first refusal, and the checks of single
 * values also serve board profiles. Sizes are multiplied in 64 bits so that a large product is
 * compared as it is.
 */
#include "engine/board/jobcheck.h"

#include "engine/board/formattable.h"

#include <algorithm>

namespace {

// Both ends belong to the range. The three arguments must have the same type, so a limit has to be
// declared with the type of the value it bounds.
template <typename T> bool InRange(T value, T low, T high) {
    return value >= low && value <= high;
}

// `unit` follows the upper limit directly and so brings its own leading space: "the module width
// must be 1 to 64 pixels (got 80)". The qint64 parameters take int and uint32 values alike without
// loss.
Outcome OutOfRange(const char* what, qint64 low, qint64 high, qint64 value, const char* unit = "") {
    return Outcome::Failure(QStringLiteral("%1 must be %2 to %3%4 (got %5)")
                                .arg(QLatin1String(what))
                                .arg(low)
                                .arg(high)
                                .arg(QLatin1String(unit))
                                .arg(value),
                            MessageId::ConversionFailed);
}

} // namespace

Outcome CheckModules(int across, int down) {
    if (!InRange(across, kModulesMin, kModulesMax)) {
        return OutOfRange("modules across", kModulesMin, kModulesMax, across);
    }
    if (!InRange(down, kModulesMin, kModulesMax)) {
        return OutOfRange("modules down", kModulesMin, kModulesMax, down);
    }
    return Outcome::Success();
}

Outcome CheckModuleSize(std::uint32_t width, std::uint32_t height) {
    if (!InRange(width, kModuleSizeMin, kModuleSizeMax)) {
        return OutOfRange("the module width", kModuleSizeMin, kModuleSizeMax, width, " pixels");
    }
    if (!InRange(height, kModuleSizeMin, kModuleSizeMax)) {
        return OutOfRange("the module height", kModuleSizeMin, kModuleSizeMax, height, " pixels");
    }
    return Outcome::Success();
}

Outcome CheckFps(int fps) {
    if (!InRange(fps, kFpsMin, kFpsMax)) {
        return OutOfRange("the frame rate", kFpsMin, kFpsMax, fps, " frames per second");
    }
    return Outcome::Success();
}

Outcome CheckFilterLevel(int level) {
    if (!InRange(level, kFilterLevelMin, kFilterLevelMax)) {
        return OutOfRange("the filter level", kFilterLevelMin, kFilterLevelMax, level);
    }
    return Outcome::Success();
}

// In the order of the channel index that the gamma and white arrays use.
constexpr const char* kChannels[] = {"red", "green", "blue"};

Outcome CheckGamma(const std::array<double, 3>& gamma) {
    for (int channel = 0; channel < 3; ++channel) {
        // Written as "not inside" rather than "below or above" so that NaN is refused: every
        // comparison with it is false.
        if (!(gamma[channel] >= kGammaMin && gamma[channel] <= kGammaMax)) {
            return Outcome::Failure(QStringLiteral("the %1 gamma must be %2 to %3 (got %4)")
                                        .arg(QLatin1String(kChannels[channel]))
                                        .arg(kGammaMin, 0, 'f', 1)
                                        .arg(kGammaMax, 0, 'f', 1)
                                        .arg(gamma[channel]),
                                    MessageId::ConversionFailed);
        }
    }
    return Outcome::Success();
}

Outcome CheckBrightness(int brightness) {
    if (!InRange(brightness, kBrightnessMin, kBrightnessMax)) {
        return OutOfRange("the brightness", kBrightnessMin, kBrightnessMax, brightness, " %");
    }
    return Outcome::Success();
}

Outcome CheckWhite(const std::array<int, 3>& white) {
    for (int channel = 0; channel < 3; ++channel) {
        if (!InRange(white[channel], kWhiteGainMin, kWhiteGainMax)) {
            // OutOfRange takes a bare pointer, so the joined text is kept in a variable until the
            // message is built.
            const QByteArray what = QByteArray("the ") + kChannels[channel] + " gain";
            return OutOfRange(what.constData(), kWhiteGainMin, kWhiteGainMax, white[channel], " %");
        }
    }
    return Outcome::Success();
}

Outcome CheckColourCorrection(const ColourCorrection& correction) {
    // All three checks run before the loop starts; when several fail, gamma is reported before
    // brightness and brightness before white.
    for (const Outcome& part :
         {CheckGamma(correction.gamma), CheckBrightness(correction.brightness),
          CheckWhite(correction.white)}) {
        if (!part) {
            return part;
        }
    }
    return Outcome::Success();
}

Outcome CheckCrop(const CropRect& crop, const MediaInfo& media) {
    // Adding in 64 bits keeps a huge position from wrapping round to a small sum: 4294967295 + 2
    // would be 1 in 32 bits. With a preview 640 wide, x 600 and width 40 fit exactly, and width 41
    // does not. A negative preview size counts as 0, which no crop fits, since its size must be at
    // least 1.
    const auto fits = [](std::uint32_t pos, std::uint32_t size, int limit) {
        return size >= 1 && std::uint64_t(pos) + size <= std::uint64_t(std::max(limit, 0));
    };
    if (!fits(crop.x, crop.width, media.previewWidth) ||
        !fits(crop.y, crop.height, media.previewHeight)) {
        return Outcome::Failure(QStringLiteral("the crop %1,%2,%3,%4 does not fit the preview of "
                                               "%5 x %6 (X,Y,W,H in preview pixels, W and H at "
                                               "least 1)")
                                    .arg(crop.x)
                                    .arg(crop.y)
                                    .arg(crop.width)
                                    .arg(crop.height)
                                    .arg(media.previewWidth)
                                    .arg(media.previewHeight),
                                MessageId::ConversionFailed);
    }
    return Outcome::Success();
}

Outcome CheckBoardSides(const ConvertParams& params) {
    // Values that are each in range can still multiply to 64 x 1024 = 65536 pixels a side.
    // CheckJob calls this even when CheckModules has refused, so the counts may be negative here;
    // unsigned arithmetic stays defined, and the earlier refusal is the one returned.
    const std::uint64_t width =
        std::uint64_t(params.moduleWidth) * std::uint64_t(params.modulesAcross);
    const std::uint64_t height =
        std::uint64_t(params.moduleHeight) * std::uint64_t(params.modulesDown);
    if (width > kBoardSideMax || height > kBoardSideMax) {
        return Outcome::Failure(QStringLiteral("the board of %1 x %2 pixels is larger than the "
                                               "%3 pixels a side of a board file can hold")
                                    .arg(width)
                                    .arg(height)
                                    .arg(kBoardSideMax),
                                MessageId::ConversionFailed);
    }
    return Outcome::Success();
}

Outcome CheckEncoderPicture(const ConvertParams& params) {
    // Only the .qmb formats hold an H.264 stream; the limits do not concern the others.
    if (FormatFor(params).family != BoardFamily::MovieStream) {
        return Outcome::Success();
    }
    const std::uint64_t boardWidth =
        std::uint64_t(params.moduleWidth) * std::uint64_t(params.modulesAcross);
    const std::uint64_t boardHeight =
        std::uint64_t(params.moduleHeight) * std::uint64_t(params.modulesDown);
    // The stream's picture: the board with its sides rounded up to even.
    const std::uint64_t width = (boardWidth + 1) & ~std::uint64_t(1);
    const std::uint64_t height = (boardHeight + 1) & ~std::uint64_t(1);
    // Blocks that are only partly covered count in full. A board of 200 x 45 is encoded at 200 x
    // 46, which makes 13 x 3 = 39 blocks.
    const std::uint64_t macroblocks = ((width + 15) / 16) * ((height + 15) / 16);
    const EncoderPictureLimit& limit = kH264PictureMax;
    // Width, height and block count are limited separately, and all three must hold.
    if (width <= limit.width && height <= limit.height && macroblocks <= limit.macroblocks) {
        return Outcome::Success();
    }
    // The message gives both the board's size and the encoded size, because they differ when a
    // side is odd.
    return Outcome::Failure(QStringLiteral("a %1 board of %2 x %3 pixels is larger than its H.264 "
                                           "encoder takes: at most %4 x %5 pixels and %6 blocks "
                                           "of 16 x 16 pixels (this one is encoded at %7 x %8, "
                                           "%9 blocks)")
                                .arg(QLatin1String(FormatFor(params).extension))
                                .arg(boardWidth)
                                .arg(boardHeight)
                                .arg(limit.width)
                                .arg(limit.height)
                                .arg(limit.macroblocks)
                                .arg(width)
                                .arg(height)
                                .arg(macroblocks),
                            MessageId::EncoderPictureLimit);
}

Outcome CheckModuleLimit(const ConvertParams& params) {
    const BoardFormatInfo& format = FormatFor(params);
    // Widened before multiplying, since CheckJob may pass counts that CheckModules has refused and
    // their product could overflow an int.
    const long long modules =
        static_cast<long long>(params.modulesAcross) * static_cast<long long>(params.modulesDown);
    // A limit of 0 means none. For .qma, 16 x 8 = 128 modules still pass and 16 x 9 = 144 are
    // refused.
    if (format.moduleLimit > 0 && modules > format.moduleLimit) {
        return Outcome::Failure(QStringLiteral("a %1 board holds at most %2 modules; this one has "
                                               "%3 (use .qmd)")
                                    .arg(QLatin1String(format.extension))
                                    .arg(format.moduleLimit)
                                    .arg(modules),
                                MessageId::ModuleLimit);
    }
    return Outcome::Success();
}

Outcome CheckJob(const ConvertParams& params, const MediaInfo& media) {
    // A filter level that will not be used must not stop a job, so it counts only for a still with
    // the filter on. The correction is likewise checked only when enabled.
    const bool filterCounts = params.filter.enabled && IsStillFormat(params.format);
    // The list is computed in full before the first result is looked at, so each check must cope
    // with values another one refuses. The order matters for the message: a module count out of
    // range is reported as such and not as a board too large.
    for (const Outcome& part :
         {CheckModules(params.modulesAcross, params.modulesDown),
          CheckModuleSize(params.moduleWidth, params.moduleHeight), CheckFps(params.fps),
          filterCounts ? CheckFilterLevel(params.filter.level) : Outcome::Success(),
          params.correction.enabled ? CheckColourCorrection(params.correction) : Outcome::Success(),
          CheckCrop(params.crop, media), CheckBoardSides(params), CheckEncoderPicture(params),
          CheckModuleLimit(params)}) {
        if (!part) {
            return part;
        }
    }
    return Outcome::Success();
}
