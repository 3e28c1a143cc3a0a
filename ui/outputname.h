#pragma once

#include "engine/board/boardformat.h"

#include <QString>

// The name a board file of `format` is written under when the operator chose `chosen`: a name
// without an extension gets the format's; another board format's extension is replaced; the
// format's own (any case) and any other extension stay as chosen.
QString OutputNameFor(const QString& chosen, BoardFormat format);
