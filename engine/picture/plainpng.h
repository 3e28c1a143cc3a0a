#pragma once

#include <QImage>
#include <QString>

// A direct reader for the PNG files ffmpeg writes as preview frames (8-bit RGB, not
// interlaced, any of the five row filters), giving the pixels QImageReader gives for them
// without its format detection and conversions.

// Whether `path` holds a whole PNG file: it begins with the PNG signature and ends with the
// IEND chunk, which ffmpeg writes last.
bool PngFileComplete(const QString& path);

// The picture in `path` as a Format_RGB32 image; a null image when the file cannot be read or
// is not such a PNG (including a damaged one), which the caller then hands to QImageReader.
QImage ReadPlainPng(const QString& path);
