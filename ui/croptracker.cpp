/*
 * Turns mouse gestures on the crop rectangle into new edges and paints its outline and handles.
 * BeginTrack or BeginRubberBand stores the grabbed part, the start point and the starting
 * rectangle; Follow works out `rect` anew from those for each mouse position, and Finish or Cancel
 * closes the gesture by setting hit_ back to Nothing. On each step of a resize the minimum size is
 * applied first and the board's aspect second. Hit testing and drawing share one handle geometry.
 */
#include "ui/croptracker.h"

#include "ui/boardshape.h"

#include <QPainter>

#include <cstdlib>

// A rubber band drawn leftward or upward leaves `rect` with its edges swapped, so drawing and hit
// testing read it through here: {50, 10, 20, 40} gives {20, 10, 50, 40}.
Edges Edges::Normalized() const {
    Edges e = *this;
    if (e.left > e.right) {
        std::swap(e.left, e.right);
    }
    if (e.top > e.bottom) {
        std::swap(e.top, e.bottom);
    }
    return e;
}

namespace {

using Hit = CropTracker::Hit;

constexpr Hit kHandles[] = {Hit::TopLeft, Hit::TopRight, Hit::BottomRight, Hit::BottomLeft,
                            Hit::Top,     Hit::Right,    Hit::Bottom,      Hit::Left};

bool IsMiddleHandle(Hit h) {
    return h == Hit::Top || h == Hit::Right || h == Hit::Bottom || h == Hit::Left;
}

} // namespace

// Handles lie wholly outside the rectangle, touching its edge or corner. For {100, 100, 200, 180}
// midX is 100 + (100 - 7) / 2 = 146, so the top handle is {146, 93, 153, 100}.
Edges CropTracker::HandleRect(Hit handle) const {
    const Edges r = rect.Normalized();
    const int s = kHandleSize;
    const int midX = r.left + (r.Width() - s) / 2;
    const int midY = r.top + (r.Height() - s) / 2;
    auto square = [s](int x, int y) { return Edges{x, y, x + s, y + s}; };
    switch (handle) {
    case Hit::TopLeft:
        return square(r.left - s, r.top - s);
    case Hit::TopRight:
        return square(r.right, r.top - s);
    case Hit::BottomRight:
        return square(r.right, r.bottom);
    case Hit::BottomLeft:
        return square(r.left - s, r.bottom);
    case Hit::Top:
        return square(midX, r.top - s);
    case Hit::Right:
        return square(r.right, midY);
    case Hit::Bottom:
        return square(midX, r.bottom);
    case Hit::Left:
        return square(r.left - s, midY);
    default:
        return {};
    }
}

CropTracker::Hit CropTracker::HitTest(QPoint point) const {
    const Edges r = rect.Normalized();
    // Middle handles need 21 pixels on both sides, the same limit as in Draw; if the two differed,
    // a handle could be grabbed unseen.
    const bool showMiddle = r.Width() >= 3 * kHandleSize && r.Height() >= 3 * kHandleSize;
    for (Hit h : kHandles) {
        if ((showMiddle || !IsMiddleHandle(h)) && HandleRect(h).Contains(point)) {
            return h;
        }
    }
    return r.Inflated(1).Contains(point) ? Hit::Inside : Hit::Nothing;
}

Qt::CursorShape CropTracker::CursorOf(Hit hit) {
    switch (hit) {
    case Hit::TopLeft:
    case Hit::BottomRight:
        return Qt::SizeFDiagCursor;
    case Hit::TopRight:
    case Hit::BottomLeft:
        return Qt::SizeBDiagCursor;
    case Hit::Top:
    case Hit::Bottom:
        return Qt::SizeVerCursor;
    case Hit::Left:
    case Hit::Right:
        return Qt::SizeHorCursor;
    case Hit::Inside:
        return Qt::SizeAllCursor;
    case Hit::Nothing:
        break;
    }
    return Qt::ArrowCursor;
}

void CropTracker::Draw(QPainter& painter) const {
    const Edges r = rect.Normalized();
    if (r.Width() <= 0 && r.Height() <= 0) {
        return;
    }
    // A QRect drawn with a one-pixel pen covers one pixel more than its width and height, so the 1
    // taken off keeps the outline within the exclusive right and bottom edges.
    const QRect outline(r.left, r.top, r.Width() - 1, r.Height() - 1);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    painter.drawRect(outline);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(outline);
    const bool showMiddle = r.Width() >= 3 * kHandleSize && r.Height() >= 3 * kHandleSize;
    for (Hit h : kHandles) {
        if (!showMiddle && IsMiddleHandle(h)) {
            continue;
        }
        const Edges e = HandleRect(h);
        const QRect square(e.left, e.top, e.Width(), e.Height());
        painter.fillRect(square, Qt::white);
        painter.fillRect(square.adjusted(1, 1, -1, -1), Qt::black);
    }
    painter.restore();
}

void CropTracker::BeginTrack(Hit hit, QPoint at) {
    hit_ = hit;
    // Without inversion a handle dragged past the opposite edge stops at the minimum size instead
    // of turning the rectangle over.
    allowInvert_ = false;
    moved_ = false;
    start_ = at;
    before_ = rect;
}

// The band starts with no size and counts as a drag of its bottom right corner. before_ is that
// empty band, not the rectangle it replaces, so Cancel leaves an empty rectangle at `at`.
void CropTracker::BeginRubberBand(QPoint at) {
    rect = {at.x(), at.y(), at.x(), at.y()};
    hit_ = Hit::BottomRight;
    allowInvert_ = true;
    moved_ = false;
    start_ = at;
    before_ = rect;
}

void CropTracker::Follow(QPoint to, bool release) {
    if (!Tracking() || (release && !moved_)) {
        return;
    }
    const int dx = to.x() - start_.x();
    const int dy = to.y() - start_.y();
    // Offsets are taken from the start of the gesture, not from the last position, so a drag held
    // back by the minimum size or the aspect meets the pointer again once it returns.
    Edges r = before_;
    switch (hit_) {
    case Hit::Inside:
        r = before_.Moved(dx, dy);
        break;
    case Hit::TopLeft:
        r.left += dx;
        r.top += dy;
        break;
    case Hit::TopRight:
        r.right += dx;
        r.top += dy;
        break;
    case Hit::BottomRight:
        r.right += dx;
        r.bottom += dy;
        break;
    case Hit::BottomLeft:
        r.left += dx;
        r.bottom += dy;
        break;
    case Hit::Top:
        r.top += dy;
        break;
    case Hit::Right:
        r.right += dx;
        break;
    case Hit::Bottom:
        r.bottom += dy;
        break;
    case Hit::Left:
        r.left += dx;
        break;
    case Hit::Nothing:
        return;
    }
    const Edges previous = rect;
    rect = r;
    KeepMinimumSize();
    KeepShape();
    if (!(rect == previous)) {
        moved_ = true;
    }
}

// Pushes the edge being dragged out until the rectangle is at least the minimum size; a rubber
// band keeps the direction it was drawn in.
void CropTracker::KeepMinimumSize() {
    if (hit_ == Hit::Inside) {
        return;
    }
    const bool dragsLeft = hit_ == Hit::TopLeft || hit_ == Hit::BottomLeft || hit_ == Hit::Left;
    const bool dragsRight = hit_ == Hit::TopRight || hit_ == Hit::BottomRight || hit_ == Hit::Right;
    const bool dragsTop = hit_ == Hit::TopLeft || hit_ == Hit::TopRight || hit_ == Hit::Top;
    const bool dragsBottom =
        hit_ == Hit::BottomLeft || hit_ == Hit::BottomRight || hit_ == Hit::Bottom;
    // A left handle dragged to 230 with the right edge at 200 gives size -30, so left becomes 200
    // - 16 = 184. A band begun at 100 and drawn to 97 gives magnitude 3 and direction -1, so right
    // becomes 84.
    auto enforce = [this](int& moving, int fixed, int sign) {
        // sign: +1 when the moving edge should lie after the fixed one.
        const int size = (moving - fixed) * sign;
        const int magnitude = allowInvert_ ? std::abs(size) : size;
        if (magnitude < kMinimumSize) {
            const int direction = (allowInvert_ && size < 0) ? -1 : 1;
            moving = fixed + sign * direction * kMinimumSize;
        }
    };
    if (dragsRight) {
        enforce(rect.right, rect.left, +1);
    } else if (dragsLeft) {
        enforce(rect.left, rect.right, -1);
    }
    if (dragsBottom) {
        enforce(rect.bottom, rect.top, +1);
    } else if (dragsTop) {
        enforce(rect.top, rect.bottom, -1);
    }
}

// The edge being dragged follows the board's aspect: a side handle leads with its own side and
// moves the right or bottom edge, a corner or a rubber band leads with the side the pointer
// stretched the more; the shorter side stays at least the minimum size.
void CropTracker::KeepShape() {
    if (shape_.isEmpty() || hit_ == Hit::Inside || hit_ == Hit::Nothing) {
        return;
    }
    const bool dragsLeft = hit_ == Hit::TopLeft || hit_ == Hit::BottomLeft || hit_ == Hit::Left;
    const bool dragsTop = hit_ == Hit::TopLeft || hit_ == Hit::TopRight || hit_ == Hit::Top;
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    const QSize size(std::abs(w), std::abs(h));
    // Compares the two sides' shares of the board without dividing, in 64 bits against overflow:
    // 80 x 70 on a 400 x 300 board gives 24000 against 28000, so the height leads.
    bool widthLeads =
        qint64(size.width()) * shape_.height() >= qint64(size.height()) * shape_.width();
    if (hit_ == Hit::Left || hit_ == Hit::Right) {
        widthLeads = true;
    } else if (hit_ == Hit::Top || hit_ == Hit::Bottom) {
        widthLeads = false;
    }
    constexpr int kAnyRoom = 1 << 24;
    QSize shaped = BoardShapedSize(size, widthLeads, shape_, QSize(kAnyRoom, kAnyRoom));
    if (shaped.width() < kMinimumSize || shaped.height() < kMinimumSize) {
        // Leading with the board's shorter side at 16 leaves the longer one at 16 or more.
        const bool widthShorter = shape_.width() <= shape_.height();
        shaped = BoardShapedSize(QSize(kMinimumSize, kMinimumSize), widthShorter, shape_,
                                 QSize(kAnyRoom, kAnyRoom));
    }
    // The signs keep a band that was drawn leftward or upward on that side of its fixed corner.
    const int sx = w < 0 ? -1 : 1;
    const int sy = h < 0 ? -1 : 1;
    if (dragsLeft) {
        rect.left = rect.right - sx * shaped.width();
    } else {
        rect.right = rect.left + sx * shaped.width();
    }
    if (dragsTop) {
        rect.top = rect.bottom - sy * shaped.height();
    } else {
        rect.bottom = rect.top + sy * shaped.height();
    }
}

bool CropTracker::Finish() {
    // moved_ stays set once a drag has changed anything, so a drag that came back to where it
    // began is told by comparing with before_.
    const bool changed = moved_ && !(rect == before_);
    if (!changed) {
        rect = before_;
    }
    hit_ = Hit::Nothing;
    return changed;
}

void CropTracker::Cancel() {
    rect = before_;
    hit_ = Hit::Nothing;
}
