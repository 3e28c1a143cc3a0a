#pragma once

#include "engine/base/outcome.h"
#include "engine/text/textdesign.h"

#include <QRgb>
#include <QSize>
#include <QString>

#include <optional>

// The checks of a text's values that need no font: the message, the motion against the
// format, the speed, the repeat and duration, the outline and the size against the board.
// `movie`: the output is a movie format. The first refusal, or success; each detail names the
// value and its range.
Outcome CheckTextDesign(const TextDesign& design, QSize board, bool movie);

// "#RRGGBB" (case-insensitive) as a colour; nothing for anything else.
std::optional<QRgb> ParseTextColour(const QString& text);

// A colour as "#rrggbb".
QString TextColourName(QRgb colour);
