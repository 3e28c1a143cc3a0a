#pragma once

#include "engine/base/boardrandom.h"
#include "engine/board/convertparams.h"
#include "engine/media/mediainfo.h"
#include "engine/writers/writercontext.h"

#include <cstdint>
#include <memory>

class EarlyRun;

// Writes the source as a movie stream container (.qmb): encodes it to a raw H.264 stream at
// the even board size, has the length tool list its access units before and after cutting
// it to its second header, then writes the header (QMB2, or QMC1 for a movie format other
// than 0), the length table and the stream with its start codes replaced. The work files lie
// in a private folder below the clip temp folder, removed whatever the outcome; the output is
// replaced only once it is complete. Failures carry message 116.
Outcome WriteQmbFile(const ConvertParams& params, const WriterContext& context);

// The writer above with the header's random words and the start-code replacements drawn from
// `random`.
Outcome WriteQmbFile(const ConvertParams& params, const WriterContext& context,
                     BoardRandom& random);

// WriteQmbFile's encode begun before the probe (EarlyRun): of a source that needs no filters,
// shown whole. Null for a board the writer refuses.
std::unique_ptr<EarlyRun> BeginQmbStream(const ConvertParams& params, const ToolPaths& paths,
                                         const StopToken& stop);

// True when the crop rectangle covers the whole preview.
bool CropIsWhole(const ConvertParams& params, const MediaInfo& media);

struct SourceCrop {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The crop rectangle in source pixels: each preview value times 1000 over the preview scale
// (per mille), truncated. `previewScale` must be at least 1.
SourceCrop PreviewCropInSource(const ConvertParams& params, int previewScale);

// PreviewCropInSource, then at least 2 x 2 and even in size, as the encoder's crop needs,
// grown right and down (left and up at the picture's edge) while the source of
// `sourceWidth` x `sourceHeight` allows. `previewScale` must be at least 1.
SourceCrop SourceCropOf(const ConvertParams& params, int previewScale, int sourceWidth,
                        int sourceHeight);
