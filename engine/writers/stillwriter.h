#pragma once

#include "engine/base/boardrandom.h"
#include "engine/writers/stillencoder.h"
#include "engine/writers/writercontext.h"

// The still-image files: a 64-byte header (CRC-16 over its first 32 bytes, random filler after
// it) and the qzip-compressed pixel data of the board's picture. QIA ("QIA1") holds RGB565
// pixels, QIB ("QIB1") planar YUV 4:2:0. The source is read again at full resolution; the work
// files lie in a private folder below `paths.clipTempFolder` that is removed afterwards.
Outcome WriteQiaFile(const ConvertParams& params, const WriterContext& context);
Outcome WriteQibFile(const ConvertParams& params, const WriterContext& context);

// The writers above with the header filler drawn from `random`.
Outcome WriteStillFile(const ConvertParams& params, const WriterContext& context,
                       StillLayout layout, BoardRandom& random);
