/*
 * Draws both bitmaps as indices into a two-entry colour table, 0 for white and 1 for the film
 * colour. The film strip starts from the same white image as the tile background and then has its
 * dark pixels set.
 */
#include "usb/boardbitmaps.h"

#include <array>

namespace {

constexpr int kSide = 48;
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kFilm = qRgb(4, 4, 4);

struct Span {
    int first;
    int last; // inclusive
};

constexpr Span kStripRows{12, 34};
constexpr Span kStripColumns{3, 44};
constexpr std::array kHoleRows{Span{15, 17}, Span{29, 31}};
constexpr std::array kBarColumns{Span{5, 6},   Span{10, 12}, Span{16, 18}, Span{22, 24},
                                 Span{28, 30}, Span{34, 36}, Span{40, 42}};

bool In(int v, Span s) {
    return v >= s.first && v <= s.last;
}

template <std::size_t N> bool InAny(int v, const std::array<Span, N>& spans) {
    for (const Span& s : spans) {
        if (In(v, s)) {
            return true;
        }
    }
    return false;
}

QImage WhiteBitmap() {
    QImage image(kSide, kSide, QImage::Format_Indexed8);
    image.setColorTable({kWhite, kFilm});
    // A new QImage holds uninitialized pixels, so they must be filled.
    image.fill(0);
    return image;
}

} // namespace

QImage TileBackgroundBitmap() {
    return WhiteBitmap();
}

QImage FilmStripBitmap() {
    QImage image = WhiteBitmap();
    for (int y = kStripRows.first; y <= kStripRows.last; ++y) {
        const bool holes = InAny(y, kHoleRows);
        for (int x = kStripColumns.first; x <= kStripColumns.last; ++x) {
            // Row 20 is dark throughout the strip; in row 16 columns 5 and 6 are dark, and 7 to 9
            // stay white as a hole.
            if (!holes || InAny(x, kBarColumns)) {
                image.setPixel(x, y, 1);
            }
        }
    }
    return image;
}
