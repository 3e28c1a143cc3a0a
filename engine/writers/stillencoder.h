#pragma once

#include "engine/base/stoptoken.h"
#include "engine/board/convertparams.h"
#include "engine/picture/picture.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The pixel layouts of the still-image files.
enum class StillLayout {
    Rgb565, // QIA: one 16-bit little-endian RGB565 value per pixel
    Yuv420, // QIB: the Y plane, then the quarter-size U and V planes
};

// What EncodeStillImage needs besides its files.
struct StillRequest {
    // The crop in source pixels, right and bottom exclusive; clamped to the picture.
    qint64 left = 0;
    qint64 top = 0;
    qint64 right = 0;
    qint64 bottom = 0;
    int boardWidth = 0;
    int boardHeight = 0;
    // The picture as shown, when its pixels are not square: the loaded picture is resampled to
    // this size before the crop. 0 leaves it as loaded.
    int shownWidth = 0;
    int shownHeight = 0;
    StillFilter filter;
    ColourCorrection correction; // the board's, after the filter
    QString qzipPath;
    StopToken stop; // the job's stop: qzip ends and the encoding gives up
};

struct StillEncoding {
    std::uint32_t pixelBytes = 0; // size of the pixel work file; 0 on failure
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    QString error; // why pixelBytes is 0
};

// The one per-picture routine of the still writers: loads the source at full resolution, crops,
// resamples to the board, applies the filter and the colour correction, writes the layout's pixel
// data to `pixelPath` and runs qzip on it (in its folder, with the bare file name), which leaves
// the compressed form in `compressedPath`.
StillEncoding EncodeStillImage(const QString& sourcePath, const QString& pixelPath,
                               const QString& compressedPath, StillLayout layout,
                               const StillRequest& request);

// Blackens every pixel whose luma is below `level` (level 0 changes nothing).
void ApplyDarkFilter(Picture& picture, int level);

// The pixel work file's content for a layout.
QByteArray StillPixelData(const Picture& picture, StillLayout layout);
