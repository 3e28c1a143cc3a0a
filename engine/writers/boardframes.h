#pragma once

#include "engine/base/outcome.h"
#include "engine/board/convertparams.h"
#include "engine/media/mediainfo.h"
#include "engine/writers/writercontext.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class EarlyRun;
struct ToolLaunch;

// Where the frame-sequence writers take their frames from. The preview frames serve every
// board they can fill; a board (or a crop scaled to it) with more pixels than they hold reads
// its frames from the source instead, at the board's size.

// True when the crop, in preview pixels, is narrower or lower than the even board and the
// source has more pixels than its preview.
bool NeedsSourceFrames(const ConvertParams& params, const MediaInfo& media, std::uint32_t evenWidth,
                       std::uint32_t evenHeight);

// NeedsSourceFrames for the job's own board, evened up.
bool BoardMadeFromSource(const ConvertParams& params, const MediaInfo& media);

// True when the board, evened up, is wider or higher than any preview frame can be (320 x 240):
// whatever the crop, a frame-sequence file of it reads the source's frames, once the source is
// larger than its preview (NeedsSourceFrames).
bool BoardOutgrowsEveryPreview(const ConvertParams& params);

// ExtractSourceFrames' run for a board made from the source's frames (BoardOutgrowsEveryPreview),
// begun before the probe (EarlyRun): for a source that needs no filters, plays at the file's own
// rate and is shown whole. Null for a board the writers refuse.
std::unique_ptr<EarlyRun> BeginBoardFrames(const ConvertParams& params, const ToolPaths& paths,
                                           const StopToken& stop);

// The arguments ExtractSourceFrames starts ffmpeg with.
QStringList SourceFramesArguments(const ConvertParams& params, const MediaInfo& media,
                                  const QString& folder, int evenWidth, int evenHeight,
                                  const QString& select);

// Has ffmpeg write the frames of the source that the select expression `select` passes
// (RateMapping::SelectExpression; all when empty), through the source's filters and the crop
// mapped to source pixels, at evenWidth x evenHeight into `folder` as img_0001.bmp onward, in
// source order. Moves the bar from `from` toward `to` as the `expectedFrames` frames appear.
// Fails when ffmpeg wrote no frame. `onComplete`, when given, is told every few milliseconds
// how many pictures lie complete (1 to that number), and once more when ffmpeg has ended.
// `running`, when given and started, is that ffmpeg run started already (SourceFramesArguments):
// it is waited for instead.
Outcome ExtractSourceFrames(const ConvertParams& params, const WriterContext& context,
                            const QString& folder, int evenWidth, int evenHeight,
                            const QString& select, int expectedFrames, int from, int to,
                            const std::function<void(int complete)>& onComplete = {},
                            ToolLaunch* running = nullptr);

// Frame `index` of the context's in-memory frames at evenWidth x evenHeight: a board of an odd
// side gets its last column or row once more, never a scaled picture.
QImage EvenBoardFrame(const FrameSource& frames, int index, int evenWidth, int evenHeight);
