#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

// The board's pixels drawn as LED dots on a black ground.

enum class DotShape { Square, Round };

struct DotLayout {
    int pitch = 0; // screen pixels per board pixel; 0 when the board is larger than the area
    QRect target;  // where the board lies in the area, centred, keeping its aspect
};

// The largest whole pitch at which a board of `board` pixels fits `area`.
DotLayout LayOutDots(QSize board, QSize area);

// `picture` with each pixel a pitch x pitch cell holding one dot on black. Pitches below 3
// give plain square cells (a dot would not show). Pitch 1 gives the picture itself.
QImage RenderDots(const QImage& picture, int pitch, DotShape shape);

// The faint colour of the module grid.
inline constexpr QRgb kModuleGridColour = qRgb(64, 64, 64);
