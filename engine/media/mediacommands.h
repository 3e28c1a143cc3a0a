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
//
// `sourceFilters` (SourceFilters of the source) go ahead of the command's own scale or crop;
// empty, the commands are exactly the ordinary ones. The encodes' `boardFilters` (the board's
// colour correction, ColourCorrectionFilter) come after the scale, on the board's pixels.

// The filters that turn the decoded source into the picture MediaInfo describes: only its first
// seconds when so limited, deinterlace, composite over black, square the pixels, resample to a
// steady pace. Empty for an ordinary
// progressive, opaque, square-pixel, steady source. ffmpeg itself turns rotated sources, ahead of
// every filter; a rotated interlaced source is turned by these filters instead, right after its
// fields are joined, and the commands given them tell ffmpeg not to turn it (-noautorotate).
QString SourceFilters(const MediaInfo& media);

QStringList ExtractPreviewArguments(const QString& sourcePath, const QString& folder, int width,
                                    int height, const QString& sourceFilters = {});
// The preview extraction of a source that SourceFilters leaves alone, before its size is known:
// ffmpeg scales each picture to PreviewSizeOf its size (PreviewScaleFilter).
QStringList ExtractPreviewAnySizeArguments(const QString& sourcePath, const QString& folder);
// The preview extraction's command up to frame `lastFrame`, every frame written over
// `framePath`, which so ends up holding frame `lastFrame` or the last of a shorter source;
// ffmpeg's progress report (its "frame=" lines count the frames written) goes to
// `progressPath`.
QStringList ExtractLastFrameArguments(const QString& sourcePath, const QString& framePath,
                                      const QString& progressPath, int lastFrame, int width,
                                      int height, const QString& sourceFilters = {});
// As ExtractLastFrameArguments, the preview size worked out by ffmpeg as in
// ExtractPreviewAnySizeArguments.
QStringList ExtractLastFrameAnySizeArguments(const QString& sourcePath, const QString& framePath,
                                             const QString& progressPath, int lastFrame);
QStringList ProbeArguments(const QString& sourcePath);
QStringList EncodeScaledArguments(const QString& sourcePath, const QString& streamPath, int fps,
                                  int width, int height, const QString& sourceFilters = {},
                                  const QString& boardFilters = {});
QStringList EncodeCroppedArguments(const QString& sourcePath, const QString& streamPath, int fps,
                                   int width, int height, int cropX, int cropY, int cropW,
                                   int cropH, const QString& sourceFilters = {},
                                   const QString& boardFilters = {});
// Frames made in memory, read from standard input as raw RGB (rgb24, width x height at
// `fps`), encoded as EncodeScaledArguments encodes a source, with no scale; `boardFilters`
// (the colour correction) when given.
QStringList EncodeRawFramesArguments(const QString& streamPath, int fps, int width, int height,
                                     const QString& boardFilters = {});

// The source's frames for a board larger than the preview frames serve: the frames that the
// select expression `select` passes (RateMapping::SelectExpression; every frame when empty),
// the crop (source pixels; none when cropW is 0) scaled to width x height, written as
// img_0001.bmp onward in `folder`.
QStringList ExtractBoardFramesArguments(const QString& sourcePath, const QString& folder, int width,
                                        int height, const QString& select, int cropX, int cropY,
                                        int cropW, int cropH, const QString& sourceFilters);
// "<folder>img_%04d.bmp" for board frame `number` (from 1); `folder` ends with a separator.
// Board frames stay BMP: they are read once, soon after they are written.
QString BoardFramePath(const QString& folder, int number);
bool ExtractBoardFrames(ToolLaunch& launch, const QString& ffmpegPath, const QString& sourcePath,
                        const QString& folder, int width, int height, const QString& select,
                        int cropX, int cropY, int cropW, int cropH, const QString& sourceFilters);

// Deletes every file in `folder`, then has ffmpeg write img_0001.png onward there.
bool ExtractPreviewFrames(ToolLaunch& launch, const QString& ffmpegPath, const QString& sourcePath,
                          const QString& folder, int width, int height,
                          const QString& sourceFilters = {});

// As ExtractPreviewFrames, with ExtractPreviewAnySizeArguments.
bool ExtractPreviewFramesOfAnySize(ToolLaunch& launch, const QString& ffmpegPath,
                                   const QString& sourcePath, const QString& folder);

// Deletes `framePath` and `progressPath`, then starts ExtractLastFrameAnySizeArguments.
bool ExtractLastFrameOfAnySize(ToolLaunch& launch, const QString& ffmpegPath,
                               const QString& sourcePath, const QString& framePath,
                               const QString& progressPath, int lastFrame);

// Deletes `framePath` and `progressPath`, then starts ExtractLastFrameArguments.
bool ExtractLastFrame(ToolLaunch& launch, const QString& ffmpegPath, const QString& sourcePath,
                      const QString& framePath, const QString& progressPath, int lastFrame,
                      int width, int height, const QString& sourceFilters = {});

// The number of frames ffmpeg's progress report at `progressPath` says were written (its last
// "frame=" line); 0 when there is none.
int FramesInProgressReport(const QString& progressPath);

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
                  const QString& streamPath, int fps, int width, int height,
                  const QString& sourceFilters = {}, const QString& boardFilters = {});

// Encodes a crop of the source (in source pixels), scaled to width x height.
bool EncodeCropped(ToolLaunch& launch, const QString& ffmpegPath, const QString& sourcePath,
                   const QString& streamPath, int fps, int width, int height, int cropX, int cropY,
                   int cropW, int cropH, const QString& sourceFilters = {},
                   const QString& boardFilters = {});

// Encodes the frames the launch's feedInput gives (EncodeRawFramesArguments) as a raw H.264
// stream. The feed must be set.
bool EncodeRawFrames(ToolLaunch& launch, const QString& ffmpegPath, const QString& streamPath,
                     int fps, int width, int height, const QString& boardFilters = {});
