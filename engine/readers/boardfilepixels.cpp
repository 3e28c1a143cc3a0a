/*
 * Turns stored board pixels back into 8-bit RGB and enlarges pictures by whole factors. The
 * functions share no state, and a picture that cannot be enlarged gives a null image.
 */
#include "engine/readers/boardfilepixels.h"

#include <algorithm>
#include <cmath>

namespace {

// The coefficients of the split, as the single-precision values it uses.
constexpr double kRedLuma = static_cast<double>(0.299f);
constexpr double kGreenLuma = static_cast<double>(0.587f);
constexpr double kBlueLuma = static_cast<double>(0.114f);
constexpr double kUScale = static_cast<double>(0.565f);
constexpr double kVScale = static_cast<double>(0.713f);

// Rounds first, then clamps: 254.6 gives 255 and -3.2 gives 0.
int ClampToByte(double value) {
    return static_cast<int>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

QRgb Rgb565ToRgb(std::uint16_t value) {
    const int r5 = (value >> 11) & 0x1f;
    const int g6 = (value >> 5) & 0x3f;
    const int b5 = value & 0x1f;
    // A red of 16 becomes 128 | 4 = 132, and 31 becomes 248 | 7 = 255.
    return qRgb((r5 << 3) | (r5 >> 2), (g6 << 2) | (g6 >> 4), (b5 << 3) | (b5 >> 2));
}

QRgb YuvToRgb(std::uint8_t y, std::uint8_t u, std::uint8_t v) {
    // Red and blue come first, as the whole numbers the split started from; green follows
    // from the luma they leave.
    const double luma = y;
    const int r = ClampToByte(luma + (v - 128.0) / kVScale);
    const int b = ClampToByte(luma + (u - 128.0) / kUScale);
    // Uses r and b after rounding and clamping: Y 76, U 85, V 255 gives r 254 and b 0, which
    // leaves g 0.
    const int g = ClampToByte((luma - kRedLuma * r - kBlueLuma * b) / kGreenLuma);
    return qRgb(r, g, b);
}

QImage EnlargeNearest(const QImage& picture, int factor) {
    if (factor < 1 || picture.isNull()) {
        return {};
    }
    const std::uint64_t w = static_cast<std::uint64_t>(picture.width()) * factor;
    const std::uint64_t h = static_cast<std::uint64_t>(picture.height()) * factor;
    if (w * h > kMaxDecodedPixels) {
        return {};
    }
    // Returned in its own pixel format; larger factors give RGB32.
    if (factor == 1) {
        return picture;
    }
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage big(static_cast<int>(w), static_cast<int>(h), QImage::Format_RGB32);
    if (big.isNull()) {
        return {};
    }
    for (int y = 0; y < big.height(); ++y) {
        // Integer division repeats the rows: with factor 3, rows 0 to 2 read source row 0.
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y / factor));
        auto* out = reinterpret_cast<QRgb*>(big.scanLine(y));
        for (int x = 0; x < big.width(); ++x) {
            out[x] = in[x / factor];
        }
    }
    return big;
}
