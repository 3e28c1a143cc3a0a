#pragma once

#include <QString>

// The thumbnail beside a board file (NAME.bmp beside NAME.qmb) is a preview frame: a 24-bit BMP
// of at most 320 x 240 pixels.
inline constexpr int kThumbnailWidthMax = 320;
inline constexpr int kThumbnailHeightMax = 240;

// True when `path` holds such a thumbnail, which a conversion may replace; false for anything
// else (another picture the operator keeps there, a missing or unreadable file).
bool IsThumbnailBmp(const QString& path);
