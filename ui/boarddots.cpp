/*
 * Enlarges a small picture so that its pixels look like separate LED dots. LayOutDots picks a
 * whole-number pitch and a centred rectangle for an area; RenderDots takes a pitch, builds one
 * cell mask and stamps it in the colour of each pixel. Neither keeps state between calls.
 */
#include "ui/boarddots.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kSmallestDotPitch = 3;

// Which pixels of a cell the dot covers, row by row: all bits set where it does, else none.
std::vector<QRgb> DotMask(int pitch, DotShape shape) {
    std::vector<QRgb> mask(static_cast<std::size_t>(pitch) * pitch, ~QRgb{0});
    if (pitch < kSmallestDotPitch) {
        return mask;
    }
    // The gap lies only at the right and bottom of a cell: pitch 3 leaves a dot of 2 pixels and a
    // gap of 1, pitch 12 a dot of 10 and a gap of 2.
    const int gap = std::max(1, pitch / 6);
    const double centre = (pitch - gap) / 2.0;
    const double radius = (pitch - gap) / 2.0;
    for (int y = 0; y < pitch; ++y) {
        for (int x = 0; x < pitch; ++x) {
            bool on = x < pitch - gap && y < pitch - gap;
            if (on && shape == DotShape::Round) {
                // The half moves the test to the pixel's centre. At pitch 6, centre and radius are
                // 2.5: pixel (0,0) gives 4 + 4 = 8, above 6.25, and stays black; pixel (1,0) gives
                // 1 + 4 = 5 and is lit.
                const double dx = x + 0.5 - centre;
                const double dy = y + 0.5 - centre;
                on = dx * dx + dy * dy <= radius * radius;
            }
            mask[static_cast<std::size_t>(y) * pitch + x] = on ? ~QRgb{0} : QRgb{0};
        }
    }
    return mask;
}

} // namespace

DotLayout LayOutDots(QSize board, QSize area) {
    DotLayout layout;
    if (board.isEmpty() || area.isEmpty()) {
        return layout;
    }
    // A 128 x 64 board in a 700 x 300 area gives min(5, 4) = 4, shown as 512 x 256 at (94, 22).
    layout.pitch = std::min(area.width() / board.width(), area.height() / board.height());
    QSize shown = layout.pitch > 0 ? board * layout.pitch : board.scaled(area, Qt::KeepAspectRatio);
    // A long, thin board can scale down to a height of 0, which would leave an empty target.
    shown = shown.expandedTo(QSize(1, 1));
    layout.target = QRect(
        QPoint((area.width() - shown.width()) / 2, (area.height() - shown.height()) / 2), shown);
    return layout;
}

QImage RenderDots(const QImage& picture, int pitch, DotShape shape) {
    if (picture.isNull() || pitch < 1) {
        return {};
    }
    const QImage source = picture.format() == QImage::Format_RGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB32);
    if (pitch == 1) {
        return source;
    }
    QImage out(source.width() * pitch, source.height() * pitch, QImage::Format_RGB32);
    if (out.isNull()) {
        return {};
    }
    const std::vector<QRgb> mask = DotMask(pitch, shape);
    const QRgb opaque = qRgb(0, 0, 0); // black where the mask leaves nothing
    for (int by = 0; by < source.height(); ++by) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(by));
        for (int cy = 0; cy < pitch; ++cy) {
            auto* row = reinterpret_cast<QRgb*>(out.scanLine(by * pitch + cy));
            const QRgb* maskRow = mask.data() + static_cast<std::size_t>(cy) * pitch;
            for (int bx = 0; bx < source.width(); ++bx) {
                const QRgb colour = in[bx];
                QRgb* cell = row + static_cast<std::ptrdiff_t>(bx) * pitch;
                for (int cx = 0; cx < pitch; ++cx) {
                    // Each mask value is all ones or all zeros, so the AND keeps the colour or
                    // clears it; the OR sets the alpha byte in both cases.
                    cell[cx] = (colour & maskRow[cx]) | opaque;
                }
            }
        }
    }
    return out;
}
