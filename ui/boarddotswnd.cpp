/*
 * Paints a board picture as LED dots with an optional module grid on top. The setters store a
 * value and ask for a repaint; those that alter the dots also drop the cached image, which
 * paintEvent makes again when needed.
 */
#include "ui/boarddotswnd.h"

#include <QPainter>

CBoardDotsWnd::CBoardDotsWnd(QWidget* parent) : QWidget(parent) {
    // Qt then does not clear the background, so paintEvent must cover the whole widget, as its
    // black fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 32);
    // The picture takes the focus first, so that the view's keys reach it.
    setFocusPolicy(Qt::StrongFocus);
}

void CBoardDotsWnd::SetPicture(const QImage& picture) {
    picture_ = picture;
    rendered_ = {};
    update();
}

// The grid is drawn over the cached dots and is not part of them, so the cache stays.
void CBoardDotsWnd::SetModuleSize(QSize moduleSize) {
    moduleSize_ = moduleSize;
    update();
}

void CBoardDotsWnd::SetGridShown(bool shown) {
    gridShown_ = shown;
    update();
}

void CBoardDotsWnd::SetDotShape(DotShape shape) {
    shape_ = shape;
    rendered_ = {};
    update();
}

void CBoardDotsWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (picture_.isNull()) {
        return;
    }
    const DotLayout layout = Layout();
    if (layout.pitch >= 1) {
        // Resizing the widget can change the pitch without any setter being called, hence the
        // second test.
        if (rendered_.isNull() || renderedPitch_ != layout.pitch) {
            rendered_ = RenderDots(picture_, layout.pitch, shape_);
            renderedPitch_ = layout.pitch;
        }
        painter.drawImage(layout.target.topLeft(), rendered_);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(layout.target, picture_);
    }
    // An empty module size must stop here: a step of 0 would keep the loops below from ending.
    if (!gridShown_ || moduleSize_.isEmpty()) {
        return;
    }
    painter.setPen(QColor(kModuleGridColour));
    const QRect t = layout.target;
    const int shift = layout.pitch >= 3 ? 1 : 0; // into the gap at the right of each dot
    const int boardWidth = picture_.width();
    const int boardHeight = picture_.height();
    // Starts one module in and stops before the edge, so only inner borders get a line. For a
    // board 64 wide, modules of 32 and a target 320 wide, x = 32 gives 160, less the shift of 1.
    for (int x = moduleSize_.width(); x < boardWidth; x += moduleSize_.width()) {
        const int at =
            t.left() + static_cast<int>(std::int64_t{x} * t.width() / boardWidth) - shift;
        painter.drawLine(at, t.top(), at, t.bottom());
    }
    for (int y = moduleSize_.height(); y < boardHeight; y += moduleSize_.height()) {
        const int at =
            t.top() + static_cast<int>(std::int64_t{y} * t.height() / boardHeight) - shift;
        painter.drawLine(t.left(), at, t.right(), at);
    }
}
