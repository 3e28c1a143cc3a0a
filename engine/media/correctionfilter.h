#pragma once

#include "engine/picture/colourcorrection.h"

#include <QString>

// The board's colour correction as an ffmpeg filter: lutrgb with the table's formula per
// channel, clip(round(255 x brightness x gain x (val / 255)^gamma), 0, 255), for a filter
// chain (its commas escaped). Empty when the correction changes no pixel
// (CorrectionChangesPixels), so a job without it runs the commands it ran before.
QString ColourCorrectionFilter(const ColourCorrection& correction);
