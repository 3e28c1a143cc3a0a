#pragma once

#include <QImage>

// The two 48 x 48 bitmaps of the USB writer, 8 bits per pixel.

// The tile background: white all over.
QImage TileBackgroundBitmap();

// The placeholder of a file without a thumbnail: white, with a dark film strip (RGB 4, 4, 4)
// across rows 12 to 34 and columns 3 to 44, broken in rows 15-17 and 29-31 by white holes
// between the bars at columns 5-6, 10-12, 16-18, 22-24, 28-30, 34-36 and 40-42.
QImage FilmStripBitmap();
