#pragma once

#include "engine/media/mediainfo.h"

#include <QString>

// The largest preview frame.
inline constexpr int kPreviewMaxWidth = 320;
inline constexpr int kPreviewMaxHeight = 240;

// The size of the preview frames: at most 320 x 240, scaled in whole per mille of the source.
struct PreviewSize {
    int scale = 1000; // per mille
    int width = 0;
    int height = 0;
};

PreviewSize PreviewSizeOf(int sourceWidth, int sourceHeight);

// ffmpeg's scale filter to PreviewSizeOf the picture it receives, the same arithmetic in
// ffmpeg's expressions (double precision, as here): for starting the extraction before the
// probe has told the source's size.
QString PreviewScaleFilter();

// Sets previewScale, previewWidth and previewHeight from width and height.
void ApplyPreviewSize(MediaInfo& media);
