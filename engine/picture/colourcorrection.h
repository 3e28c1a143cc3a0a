#pragma once

#include "engine/picture/picture.h"

#include <QRgb>

#include <array>
#include <cstdint>

// The board's own colour correction: each channel goes through
// out = 255 x brightness x gain x (in / 255)^gamma, rounded and clipped to 0..255. Off, or a
// table that changes no value, leaves every pixel as it is. The ranges are CheckJob's
// (engine/board/jobcheck.h).
struct ColourCorrection {
    bool enabled = false;
    std::array<double, 3> gamma{1.0, 1.0, 1.0}; // red, green, blue
    int brightness = 100;                       // percent
    std::array<int, 3> white{100, 100, 100};    // red, green, blue gains, percent

    friend bool operator==(const ColourCorrection&, const ColourCorrection&) = default;
};

// 255 x brightness x gain of channel `channel` (0 red, 1 green, 2 blue): the factor in front of
// the power, as both the table and the encoder's filter use it.
double CorrectionScale(const ColourCorrection& correction, int channel);

// One table per channel, 256 entries each.
class ColourLut {
public:
    // The identity.
    ColourLut();
    explicit ColourLut(const ColourCorrection& correction);

    std::uint8_t Red(int value) const { return table_[0][value]; }
    std::uint8_t Green(int value) const { return table_[1][value]; }
    std::uint8_t Blue(int value) const { return table_[2][value]; }
    QRgb Apply(QRgb colour) const {
        return qRgb(Red(qRed(colour)), Green(qGreen(colour)), Blue(qBlue(colour)));
    }
    bool IsIdentity() const;

    friend bool operator==(const ColourLut&, const ColourLut&) = default;

private:
    std::array<std::array<std::uint8_t, 256>, 3> table_;
};

// Whether the correction changes any pixel: it is on and its table is not the identity.
bool CorrectionChangesPixels(const ColourCorrection& correction);

// Every pixel of `picture` through the table.
void ApplyColourLut(Picture& picture, const ColourLut& lut);
