#pragma once

#include "engine/writers/frameencoder.h"
#include "engine/writers/writercontext.h"

// The frame-sequence movie files: a 64-byte header, a table of chunk sizes and one compressed
// chunk per file frame, each frame the whole board at 6 bits per channel.
// QMA ("QMA2"): 3 bytes per pixel, 16-bit table entries. QMD ("QMD1"): 4 bytes per pixel,
// 32-bit table entries. The file lasts as long as the preview frames at media.frameRate: file
// frame k is the preview frame on screen at k x frameStep / fps (RateMapping). Both read the
// preview frames in `paths.clipFolder` and compress each in memory, a picture shown by several
// file frames in a row once; no work file is written. Frames are encoded on
// `context.workerThreads` workers; the file is the same whatever their number.
Outcome WriteQmaFile(const ConvertParams& params, const WriterContext& context);
Outcome WriteQmdFile(const ConvertParams& params, const WriterContext& context);
