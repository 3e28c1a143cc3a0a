#pragma once

#include <QSize>

// The size with the board's aspect nearest `size`: the leading side is kept (at least 1 and at
// most the room), the other follows it, rounded to the nearest pixel; when that side does not
// fit `room`, it takes the room and the leading side follows it instead. An empty board or room
// leaves `size` as it is.
QSize BoardShapedSize(QSize size, bool widthLeads, QSize board, QSize room);

// Whether the width leads when a rectangle of `size` is shrunk to the board's aspect: the side
// that is shorter for the board's shape.
bool WidthLeadsShrinking(QSize size, QSize board);
