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
    double averageRate = 0;           // avg_frame_rate alone; 0 when unusable
    double nominalRate = 0;           // r_frame_rate alone; 0 when unusable
    int rotation = 0;                 // display matrix rotation in degrees, 0 to 359
    int aspectNum = 1;                // sample aspect ratio; 1:1 when unknown or 0:1
    int aspectDen = 1;
    bool interlaced = false; // field_order tt, bb, tb or bt
    bool hasAlpha = false;   // a pixel format with an alpha channel, or a palette
    QByteArray codecName;    // upper case
};

// Reads the values of the first [STREAM] section whose codec_type is video. Keys are compared
// after upper-casing the whole line; the value is the text after the first '='. Empty when
// there is no video section or its width or height is not above 0.
std::optional<ProbeReport> ParseProbeText(const QByteArray& text);

// ParseProbeText of the report file; empty when it cannot be read.
std::optional<ProbeReport> ReadProbeReport(const QString& logPath);

// True when the report lists an audio stream (whether or not it lists a video one).
bool ReportHasAudio(const QString& logPath);

// Milliseconds per frame for `frameCount` frames (at least 1): the duration over the frames,
// rounded up; from the frame rate, rounded up, when the duration is unknown; else 0.
int FrameDurationMs(const ProbeReport& report, int frameCount);
