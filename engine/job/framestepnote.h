#pragma once

#include "engine/board/convertparams.h"

#include <QString>

// How many frames a .qma or .qmd board keeps one of (1 for every other format and for boards
// the step leaves alone).
int BoardFrameStep(const ConvertParams& params);

// The note "the board plays every 2nd frame: 15 fps" for a step above 1, empty otherwise:
// `pattern` with %1 the step, %2 the frame rate the board shows and %3 the English ordinal
// suffix of the step.
inline constexpr const char* kFrameStepPattern = "the board plays every %1%3 frame: %2 fps";
QString FrameStepNote(const ConvertParams& params, const QString& pattern);
