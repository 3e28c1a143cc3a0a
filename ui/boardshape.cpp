/*
 * Fits a size to a board's proportions within a given room, one side leading and the other
 * following.
 */
#include "ui/boardshape.h"

#include <algorithm>

namespace {

// `lead` × to / from, rounded to the nearest pixel, at least 1.
int Following(int lead, int from, int to) {
    // Adding half the divisor rounds to nearest: lead 4, from 3, to 2 gives (8 + 1) / 3 = 3.
    const qint64 scaled = (qint64(lead) * to + from / 2) / from;
    return int(std::max<qint64>(scaled, 1));
}

} // namespace

QSize BoardShapedSize(QSize size, bool widthLeads, QSize board, QSize room) {
    if (board.isEmpty() || room.isEmpty()) {
        return size;
    }
    const int bw = board.width();
    const int bh = board.height();
    if (widthLeads) {
        const int w = std::clamp(size.width(), 1, room.width());
        const int h = Following(w, bw, bh);
        if (h <= room.height()) {
            return {w, h};
        }
        // Too tall, so the height leads instead: a 64 x 32 board at width 200 in a 200 x 80 room
        // becomes 160 x 80.
        return {std::min(Following(room.height(), bh, bw), room.width()), room.height()};
    }
    const int h = std::clamp(size.height(), 1, room.height());
    const int w = Following(h, bh, bw);
    if (w <= room.width()) {
        return {w, h};
    }
    return {room.width(), std::min(Following(room.width(), bw, bh), room.height())};
}

bool WidthLeadsShrinking(QSize size, QSize board) {
    // Compares the two aspect ratios by cross-multiplying, in 64 bits. For 100 x 80 and a 64 x 32
    // board, 3200 <= 5120, so the width leads and the height shrinks to 50.
    return qint64(size.width()) * board.height() <= qint64(size.height()) * board.width();
}
