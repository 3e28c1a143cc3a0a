#pragma once

#include "engine/media/mediainfo.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What ffprobe's -show_streams report says about the first video stream of a source.
struct ProbeReport {
    int width = 0;
    int height = 0;
    int frameCount = 0;               // nb_frames; 0 when the report gives N/A or nothing
    std::optional<double> durationMs; // duration × 1000; empty when N/A or missing
    double frameRate = 0;             // avg_frame_rate, else r_frame_rate; 0 when neither is usable
};

// Reads the values of the first [STREAM] section whose codec_type is video. Keys are compared
// after upper-casing the whole line; the value is the text after the first '='. Empty when
// there is no video section or its width or height is not above 0.
std::optional<ProbeReport> ParseProbeText(const QByteArray& text);

// ParseProbeText of the report file; empty when it cannot be read.
std::optional<ProbeReport> ReadProbeReport(const QString& logPath);

// Milliseconds per frame for `frameCount` frames (at least 1): the duration over the frames,
// rounded up; from the frame rate, rounded up, when the duration is unknown; else 0.
int FrameDurationMs(const ProbeReport& report, int frameCount);
