/*
 * Turns a colour correction into three lookup tables once, so that recolouring a picture costs one
 * table lookup per channel and pixel instead of a power. The correcting constructor starts from
 * the identity and overwrites it only when the correction is on, and the identity test compares
 * whole tables.
 */
#include "engine/picture/colourcorrection.h"

#include <algorithm>
#include <cmath>

double CorrectionScale(const ColourCorrection& correction, int channel) {
    return 255.0 * (correction.brightness / 100.0) * (correction.white[channel] / 100.0);
}

ColourLut::ColourLut() {
    for (auto& channel : table_) {
        for (int value = 0; value < 256; ++value) {
            channel[value] = static_cast<std::uint8_t>(value);
        }
    }
}

ColourLut::ColourLut(const ColourCorrection& correction) : ColourLut() {
    if (!correction.enabled) {
        return;
    }
    for (int channel = 0; channel < 3; ++channel) {
        const double scale = CorrectionScale(correction, channel);
        const double gamma = correction.gamma[channel];
        for (int value = 0; value < 256; ++value) {
            const double out = std::round(scale * std::pow(value / 255.0, gamma));
            // The clamp must precede the cast, since converting an out-of-range double to a byte
            // is undefined. Brightness 50 with gain 100 and gamma 1 takes 255 to 127.5, rounded to
            // 128.
            table_[channel][value] = static_cast<std::uint8_t>(std::clamp(out, 0.0, 255.0));
        }
    }
}

bool ColourLut::IsIdentity() const {
    return *this == ColourLut();
}

bool CorrectionChangesPixels(const ColourCorrection& correction) {
    return correction.enabled && !ColourLut(correction).IsIdentity();
}

void ApplyColourLut(Picture& picture, const ColourLut& lut) {
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            picture.SetPixel(x, y, lut.Apply(picture.Pixel(x, y)));
        }
    }
}
