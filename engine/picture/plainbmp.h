#pragma once

#include <QImage>
#include <QString>

// A direct reader for the BMP files ffmpeg writes (uncompressed 24-bit, a 40-byte info header,
// rows bottom to top, each padded to a multiple of 4 bytes), giving the pixels and the
// resolution QImageReader gives for them, without its format detection and conversions.

// The picture in `path` as a Format_RGB32 image; a null image when the file cannot be read or
// is not such a BMP (including one shorter than its header says), which the caller then hands
// to QImageReader.
QImage ReadPlainBmp(const QString& path);
