#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

// A direct reader and writer for the BMP files ffmpeg writes (uncompressed 24-bit, a 40-byte info
// header, rows bottom to top, each padded to a multiple of 4 bytes), giving the pixels and the
// resolution QImageReader gives for them, without its format detection and conversions.

// The length in bytes a BMP file declares in its first 6 bytes (`head`, `size` of them); nothing
// when they do not begin a BMP file.
std::optional<std::uint32_t> BmpDeclaredBytes(const char* head, qsizetype size);

// The picture in `path` as a Format_RGB32 image; a null image when the file cannot be read or
// is not such a BMP (including one shorter than its header says), which the caller then hands
// to QImageReader.
QImage ReadPlainBmp(const QString& path);

// `image` as the bytes of such a BMP file, byte for byte what ffmpeg writes for the same
// pixels (no resolution, the row padding zero); empty for a null image.
QByteArray PlainBmpBytes(const QImage& image);
