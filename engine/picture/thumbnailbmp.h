#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The thumbnail beside a board file (NAME.bmp beside NAME.qmb) is a preview frame: a 24-bit BMP
// of at most 320 x 240 pixels.
inline constexpr int kThumbnailWidthMax = 320;
inline constexpr int kThumbnailHeightMax = 240;

// True when `path` holds such a thumbnail, which a conversion may replace; false for anything
// else (another picture the operator keeps there, a missing or unreadable file).
bool IsThumbnailBmp(const QString& path);

// `frame` as such a thumbnail's bytes: itself when it fits, else shrunk to fit with nearest
// pixels (a board's sharp edges stay sharp). Empty when it cannot be encoded.
QByteArray ThumbnailBmpOf(const QImage& frame);
