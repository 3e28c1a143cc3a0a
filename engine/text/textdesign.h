#pragma once

#include <QRgb>
#include <QString>

// A text drawn by Clipvane itself at the board's own pixel size, one board pixel per font
// pixel, as a still picture or a clip.

enum class TextAlign { Left, Center, Right };
enum class TextMotion {
    Still,      // the text stands; a movie format shows it for `durationSeconds`
    ScrollLeft, // enters at the right edge and goes on until its last column has left
    ScrollUp,   // enters at the bottom edge and goes on until its last row has left
};

inline constexpr int kTextCharactersMax = 2000;
inline constexpr int kTextSpeedMin = 1; // board pixels per second
inline constexpr int kTextSpeedMax = 500;
inline constexpr int kTextOutlineMax = 2; // pixels
inline constexpr int kTextClipSecondsMax = 600;
inline constexpr int kTextRepeatMax = 1000;

struct TextDesign {
    QString message;    // UTF-8 decoded; lines split at '\n'
    QString fontFamily; // empty: the default family (one that holds Hangul)
    int sizePx = 0;     // the font's pixel size; 0: fits the board (height; a still text width too)
    bool bold = false;
    QRgb color = qRgb(255, 255, 255);
    QRgb background = qRgb(0, 0, 0);
    int outline = 0; // 0 to kTextOutlineMax pixels around every glyph
    QRgb outlineColor = qRgb(0, 0, 0);
    TextAlign align = TextAlign::Center;
    TextMotion motion = TextMotion::Still;
    int speed = 40;               // board pixels per second, for a scroll
    int repeat = 1;               // passes of a scroll
    double durationSeconds = 5.0; // a still text in a movie format
    bool smooth = false;          // anti-aliased glyphs; off: every pixel one of the colours
};
