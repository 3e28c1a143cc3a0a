/*
 * Shows preview frames centred on black and lets the operator draw, move and resize a crop
 * rectangle over them. The crop is kept in picture pixels while the trackers and the placed
 * picture use client coordinates, so pictureRect_'s top-left corner is added or subtracted
 * whenever one is turned into the other. A left press starts one gesture, moves change only its
 * tracker, and EndGesture turns the result into the new crop. Listeners hear of that crop when the
 * next frame that fits is shown, so ShowFrame must keep being called for cropChanged to follow.
 */
#include "ui/croppreviewwnd.h"

#include "engine/picture/picture.h"
#include "ui/boardshape.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// A level of zero or less leaves the image as it is, its pixel format included. The comparison is
// strict: at level 16 a pixel of luma 15 turns black and one of luma 16 stays.
void ApplyBlackLevel(QImage& image, int level) {
    if (level <= 0) {
        return;
    }
    // The loop reads each scan line as QRgb values, which holds only for a 32-bit format.
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = row[x];
            if (LumaOf(qRed(c), qGreen(c), qBlue(c)) < level) {
                row[x] = qRgb(0, 0, 0);
            }
        }
    }
}

// Mouse tracking delivers moves without a pressed button, which the hover cursor needs, and click
// focus lets Escape reach keyPressEvent. With WA_OpaquePaintEvent Qt does not erase the
// background, so paintEvent has to cover the whole widget itself.
CCropPreviewWnd::CCropPreviewWnd(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    tracker_.rect = {10, 10, 10, 10};
}

// Removes the frame's thickness: with contents starting at (2, 2), the widget point (12, 7)
// becomes (10, 5).
QPoint CCropPreviewWnd::ClientPoint(const QPointF& widgetPoint) const {
    return widgetPoint.toPoint() - contentsRect().topLeft();
}

void CCropPreviewWnd::ShowFrame(const QString& path) {
    framePath_ = path;
    haveFrame_ = true;
    QImage frame = Picture::Load(framePath_).Image();
    // An unreadable frame leaves the previous picture, its placement and the crop untouched, and
    // nothing is reported.
    if (frame.isNull()) {
        return;
    }
    if (filterEnabled_) {
        ApplyBlackLevel(frame, filterLevel_);
    }
    const QSize client = ClientSize();
    shown_ = frame;
    // A picture larger than the client area lands outside it and is not seen.
    shownVisible_ = frame.width() <= client.width() && frame.height() <= client.height();
    // Placement is updated only for a frame that fits. In a client area 400 wide, a frame 320 wide
    // gets left 40 and right 360, the right edge being one past the last pixel. For a larger frame
    // pictureRect_ keeps its old value, and paintEvent draws neither picture nor tracker.
    if (shownVisible_) {
        const int left = (client.width() - frame.width()) / 2;
        const int top = (client.height() - frame.height()) / 2;
        shownAt_ = {left, top};
        pictureRect_ = {left, top, left + frame.width(), top + frame.height()};
        picturePlaced_ = true;
        ReportCrop();
    }
    update();
}

void CCropPreviewWnd::ReportCrop() {
    cropClientRect_ = cropRect_.Moved(pictureRect_.left, pictureRect_.top);
    // Frames can arrive in the middle of a drag; the rectangle being dragged must not be reset to
    // the old crop.
    if (gesture_ != Gesture::Tracker) {
        tracker_.rect = cropClientRect_;
    }
    emit cropChanged(QRect(cropRect_.left, cropRect_.top, cropRect_.Width(), cropRect_.Height()));
}

// Does not emit cropChanged itself. A corner outside the picture falls back to 0 on that axis, and
// the far edge is cut at the picture's: with a picture 320 wide, x 300 and width 50 give 300 to
// 320. The 64-bit sums are limited before they are narrowed to int.
void CCropPreviewWnd::SetCrop(qint64 x, qint64 y, qint64 width, qint64 height) {
    width = std::max<qint64>(width, 0);
    height = std::max<qint64>(height, 0);
    if (picturePlaced_) {
        const qint64 pw = pictureRect_.Width();
        const qint64 ph = pictureRect_.Height();
        const qint64 left = (x >= pw || x < 0) ? 0 : x;
        const qint64 top = (y >= ph || y < 0) ? 0 : y;
        cropRect_ = {int(left), int(top), int(std::min(left + width, pw)),
                     int(std::min(top + height, ph))};
        // The tracker shows (and takes the next press on) the new rectangle at once, not only
        // from the next frame on.
        if (gesture_ != Gesture::Tracker) {
            tracker_.rect = cropRect_.Moved(pictureRect_.left, pictureRect_.top);
        }
    } else {
        const QSize client = ClientSize();
        cropRect_ = {0, 0, int(std::min<qint64>(width, client.width())),
                     int(std::min<qint64>(height, client.height()))};
    }
    update();
}

void CCropPreviewWnd::SetBoardSize(int width, int height) {
    boardSize_ = {width, height};
}

// The filter is applied as ShowFrame loads a picture, so a new level shows from the next frame;
// shown_ already holds filtered pixels.
void CCropPreviewWnd::SetFilter(int level, int enabled) {
    filterLevel_ = level;
    filterEnabled_ = enabled;
    update();
}

// pictureRect_ keeps its values; only the flag is cleared. Until a fitting frame sets it again,
// the tracker is not drawn and presses start no gesture.
void CCropPreviewWnd::ResetPicture() {
    picturePlaced_ = false;
}

void CCropPreviewWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.fillRect(inside, Qt::black);
    if (shownVisible_ && !shown_.isNull()) {
        // From here the painter works in client coordinates, clipped so that the tracker cannot
        // paint over the frame. Both settings are undone before drawFrame, which uses widget
        // coordinates.
        painter.translate(inside.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), inside.size()));
        painter.drawImage(shownAt_, shown_);
        if (picturePlaced_) {
            tracker_.Draw(painter);
        }
        if (gesture_ == Gesture::RubberBand) {
            rubberBand_.Draw(painter);
        }
        painter.resetTransform();
        painter.setClipping(false);
    }
    drawFrame(&painter);
}

void CCropPreviewWnd::mousePressEvent(QMouseEvent* event) {
    if (gesture_ != Gesture::None) {
        if (event->button() == Qt::RightButton) {
            EndGesture(false); // a right click cancels like Escape
        }
        return;
    }
    if (event->button() != Qt::LeftButton || !picturePlaced_) {
        return;
    }
    const QPoint at = ClientPoint(event->position());
    // Both trackers take the shape as a gesture starts, so a change of board size or of the
    // keep-shape setting reaches them with the next press.
    const QSize shape = keepShape_ ? boardSize_ : QSize();
    tracker_.SetShape(shape);
    rubberBand_.SetShape(shape);
    const CropTracker::Hit hit = tracker_.HitTest(at);
    if (hit == CropTracker::Hit::Nothing) {
        gesture_ = Gesture::RubberBand;
        rubberBand_.BeginRubberBand(at);
    } else {
        gesture_ = Gesture::Tracker;
        tracker_.BeginTrack(hit, at);
    }
    setFocus(Qt::MouseFocusReason);
}

void CCropPreviewWnd::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = ClientPoint(event->position());
    switch (gesture_) {
    case Gesture::Tracker:
        tracker_.Follow(at);
        update();
        break;
    case Gesture::RubberBand:
        rubberBand_.Follow(at);
        update();
        break;
    case Gesture::None:
        setCursor(picturePlaced_ ? CropTracker::CursorOf(tracker_.HitTest(at)) : Qt::ArrowCursor);
        break;
    }
}

// The release point goes to the tracker before the gesture ends, so the committed rectangle
// includes the last movement. A release after a cancelled gesture finds Gesture::None and does
// nothing.
void CCropPreviewWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && gesture_ != Gesture::None) {
        const QPoint at = ClientPoint(event->position());
        (gesture_ == Gesture::Tracker ? tracker_ : rubberBand_).Follow(at, true);
        EndGesture(true);
    }
}

void CCropPreviewWnd::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && gesture_ != Gesture::None) {
        EndGesture(false);
        return;
    }
    // Without a gesture Escape goes to the base class, which lets it travel on to the parent
    // widget.
    QFrame::keyPressEvent(event);
}

// A cancelled gesture and one that changed nothing take the same path, since `changed` stays false
// for both. The rubber band then yields a board-sized rectangle at its top-left corner, and the
// tracker steps to the next preset.
void CCropPreviewWnd::EndGesture(bool committed) {
    const Gesture gesture = gesture_;
    gesture_ = Gesture::None;
    const int oldWidth = cropRect_.Width();
    const int oldHeight = cropRect_.Height();
    if (gesture == Gesture::RubberBand) {
        bool changed = false;
        if (committed) {
            changed = rubberBand_.Finish();
        } else {
            rubberBand_.Cancel();
        }
        // A band drawn upwards or to the left has its edges swapped until it is normalized.
        const Edges band = rubberBand_.rect.Normalized();
        if (changed && !band.IsEmpty()) {
            ApplyClamped(band, oldWidth, oldHeight);
        } else {
            const QPoint at(rubberBand_.rect.left, rubberBand_.rect.top);
            ApplyClamped(
                {at.x(), at.y(), at.x() + boardSize_.width(), at.y() + boardSize_.height()},
                oldWidth, oldHeight);
        }
    } else if (gesture == Gesture::Tracker) {
        bool changed = false;
        if (committed) {
            changed = tracker_.Finish();
        } else {
            tracker_.Cancel();
        }
        if (changed) {
            ApplyClamped(tracker_.rect.Normalized(), oldWidth, oldHeight);
        } else {
            StepPreset();
        }
    }
    // Shown and reported with the next frame; the tracker shows the new rectangle meanwhile.
    tracker_.rect = cropRect_.Moved(pictureRect_.left, pictureRect_.top);
    update();
}

// Takes client coordinates and stores picture pixels. An axis that leaves the picture gets the
// previous crop's size instead of the drawn one. With a picture from 0 to 100 and an old size of
// 40, -5 to 30 becomes 0 to 40, and 70 to 110 becomes 59 to 99. A high edge equal to the picture's
// counts as outside too.
void CCropPreviewWnd::ApplyClamped(Edges r, int oldWidth, int oldHeight) {
    const Edges p = pictureRect_;
    auto clampAxis = [](int& low, int& high, int pictureLow, int pictureHigh, int oldSize) {
        if (low < pictureLow) {
            low = pictureLow;
            high = oldSize >= pictureHigh - pictureLow ? pictureHigh - 1 : pictureLow + oldSize;
        } else if (high >= pictureHigh) {
            high = pictureHigh - 1;
            low = std::max(high - oldSize, pictureLow);
        }
    };
    clampAxis(r.left, r.right, p.left, p.right, oldWidth);
    clampAxis(r.top, r.bottom, p.top, p.bottom, oldHeight);
    cropRect_ = Shaped(r, p).Moved(-p.left, -p.top);
}

// With the shape kept, `rect` shrunk to the board's aspect from its top-left corner, inside
// `bounds`.
Edges CCropPreviewWnd::Shaped(Edges rect, Edges bounds) const {
    if (!keepShape_ || boardSize_.isEmpty() || rect.IsEmpty()) {
        return rect;
    }
    const QSize size(rect.Width(), rect.Height());
    // The corner stays where it is, so the limit is the room from that corner to the far edges of
    // `bounds`, not the full size of `bounds`.
    const QSize shaped = BoardShapedSize(size, WidthLeadsShrinking(size, boardSize_), boardSize_,
                                         QSize(bounds.right - rect.left, bounds.bottom - rect.top));
    return {rect.left, rect.top, rect.left + shaped.width(), rect.top + shaped.height()};
}

// The step runs 1, 2, 0 and round again; steps 1 and 2 both give the large rectangle, step 0 the
// board-sized one.
void CCropPreviewWnd::StepPreset() {
    presetStep_ = presetStep_ + 1 > 2 ? 0 : presetStep_ + 1;
    const int pw = pictureRect_.Width();
    const int ph = pictureRect_.Height();
    if (presetStep_ != 0) {
        // The whole picture, or with the shape kept the largest board-shaped part, centred.
        const Edges whole{0, 0, pw, ph};
        const Edges shaped = Shaped(whole, whole);
        cropRect_ = shaped.Moved((pw - shaped.Width()) / 2, (ph - shaped.Height()) / 2);
        return;
    }
    // The board-size rectangle, centred; a board larger than the picture is limited to it.
    const int w = std::min(boardSize_.width(), pw);
    const int h = std::min(boardSize_.height(), ph);
    const int left = (pw - w) / 2;
    const int top = (ph - h) / 2;
    cropRect_ = {left, top, left + w, top + h};
}
