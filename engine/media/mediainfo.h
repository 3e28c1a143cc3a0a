#pragma once

// The current source as the probe and the source loading found it. width and height describe
// the picture as shown: turned upright and at its display aspect.
struct MediaInfo {
    int width = 0;
    int height = 0;
    int frameCount = 1;      // at least 1
    int frameDurationMs = 0; // interval of the preview animation
    double frameRate = 0;    // the preview frames' steady rate per second; 0 when unknown
    int previewScale = 1000; // per mille of the source size
    int previewWidth = 0;    // at most 320
    int previewHeight = 0;   // at most 240

    // How the decoded source becomes the picture above; the defaults leave it as decoded.
    int rotation = 0;        // degrees the decoded picture is turned when shown
    bool anamorphic = false; // pixels are not square: scaled to width x height first
    bool interlaced = false; // deinterlaced
    bool hasAlpha = false;   // composited over black
    int paceFps = 0;         // frames resampled to this steady rate; 0: the source's own frames
    int firstSeconds = 0;    // only the first seconds are read (a trial run); 0: all of it

    // False after a load of the thumbnail frame alone: frameCount is then only the frames up to
    // it, and a writer that reads the source's frames itself counts them.
    bool framesCounted = true;

    // Fewer frames could be read than the probe promised (a truncated file).
    bool shortRead = false;
    double readSeconds = 0;
    double promisedSeconds = 0;
};
