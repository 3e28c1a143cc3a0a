#pragma once

#include "engine/picture/colourcorrection.h"

#include <QString>

// The board's colour correction as an ffmpeg filter: lutrgb with the table's formula per
// channel, clip(round(255 x brightness x gain x (val / 255)^gamma), 0, 255), for a filter
// chain (its commas escaped). Empty when the correction changes no pixel
// (CorrectionChangesPixels), so a job without it runs the commands it ran before.
QString ColourCorrectionFilter(const ColourCorrection& correction);

// The filters of a board stream's encode, after its scale: the filter above on the board-size
// picture, which the scale before it delivers in RGB and one conversion of one thread takes back
// to the encoder's 4:2:0 (slice threads cost more than a picture this small takes). Empty when
// the correction changes no pixel.
QString BoardEncodeFilters(const ColourCorrection& correction);
