#pragma once

#include "engine/media/mediainfo.h"
#include "engine/media/probereport.h"

#include <QString>

// How a probed source is shown: the size of the upright picture at its display aspect, what
// the commands must do to the decoded frames, and at what pace the frames come.

// Degrees a still picture's EXIF orientation turns it (0, 90, 180 or 270; mirrored
// orientations count with the turn they include). 0 when the file has none.
int ExifRotation(const QString& path);

// Sets width, height, rotation, anamorphic, interlaced and hasAlpha. `rotation` is the
// report's display matrix rotation, or the EXIF rotation for a still picture.
void DescribeShownPicture(MediaInfo& media, const ProbeReport& report, int rotation);

// The steady rate the preview frames are resampled to, or 0 when the source's own frames
// serve: a source whose nominal and average rates disagree (variable timing, animated PNG,
// GIF with mixed delays) or whose nominal rate is above 60 gets the lowest of 1, 2, 4, 5, 8,
// 10, 20, 25, 40, 50 fps (frame periods of whole milliseconds) that keeps up with its nominal
// rate, 25 when that rate is unusable.
int PaceFpsFor(const ProbeReport& report);

// The preview's frame rate: the steady pace, or the probed rate.
double PreviewRate(const MediaInfo& media, const ProbeReport& report);
// The frames the probe lets expect at the preview's rate; 0 when it says nothing.
double PromisedPreviewFrames(const MediaInfo& media, const ProbeReport& report);

// Sets frameCount, frameRate, frameDurationMs and the short-read fields for `framesRead` frames. A read
// that falls more than a few frames short of what the probe promised takes its frame period
// from the frame rate, not from the promised duration.
void SetFrameTiming(MediaInfo& media, const ProbeReport& report, int framesRead);
