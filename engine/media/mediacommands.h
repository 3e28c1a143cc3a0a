#pragma once

#include "engine/base/toolrunner.h"
#include "engine/media/mediainfo.h"

#include <QString>
#include <QStringList>

// The ffmpeg and ffprobe commands. Each start operation checks that the source opens for
// reading (false, nothing started, when it does not), starts the tool in the source's folder
// and returns the start result; the caller always waits with WaitForTool and judges the
// outcome by what the tool left on disk. The argument builders are what the starts pass; a
// launch with an output line handler also gets ffmpeg's progress report (WithProgressOutput).

QStringList ExtractPreviewArguments(const QString& sourcePath, const QString& folder, int width,
                                    int height);
QStringList ProbeArguments(const QString& sourcePath);
QStringList EncodeScaledArguments(const QString& sourcePath, const QString& streamPath, int fps,
                                  int width, int height);
QStringList EncodeCroppedArguments(const QString& sourcePath, const QString& streamPath, int fps,
                                   int width, int height, int cropX, int cropY, int cropW,
                                   int cropH);

// Deletes every file in `folder`, then has ffmpeg write img_0001.bmp onward there.
bool ExtractPreviewFrames(ToolLaunch& launch, const QString& ffmpegPath, const QString& sourcePath,
                          const QString& folder, int width, int height);

// Deletes the old report, then runs ffprobe in `programFolder` with its standard output
// written to `logPath`. No shell is involved, so no file name can change the command.
bool ProbeSource(ToolLaunch& launch, const QString& ffprobePath, const QString& sourcePath,
                 const QString& logPath, const QString& programFolder);

// Parses the report into `media` (width, height, frameCount, frameDurationMs) from the first
// video stream. On failure (no report, no video stream, width or height not above 0) `media`
// is left as it was.
bool ParseProbeReport(MediaInfo& media, const QString& logPath);

// Encodes the whole source, scaled to width x height, as a raw H.264 stream.
bool EncodeScaled(ToolLaunch& launch, const QString& ffmpegPath, const QString& sourcePath,
                  const QString& streamPath, int fps, int width, int height);

// Encodes a crop of the source (in source pixels), scaled to width x height.
bool EncodeCropped(ToolLaunch& launch, const QString& ffmpegPath, const QString& sourcePath,
                   const QString& streamPath, int fps, int width, int height, int cropX, int cropY,
                   int cropW, int cropH);
