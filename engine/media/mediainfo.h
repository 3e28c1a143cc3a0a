#pragma once

// The current source as the probe and the source loading found it.
struct MediaInfo {
    int width = 0;
    int height = 0;
    int frameCount = 1;      // at least 1
    int frameDurationMs = 0; // interval of the preview animation
    int previewScale = 1000; // per mille of the source size
    int previewWidth = 0;    // at most 320
    int previewHeight = 0;   // at most 240
};
