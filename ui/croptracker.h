#pragma once

#include <QPoint>
#include <QSize>
#include <Qt>

class QPainter;

// A rectangle by its edges, right and bottom exclusive.
struct Edges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
    bool Contains(QPoint p) const {
        return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom;
    }
    Edges Normalized() const;
    Edges Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    Edges Inflated(int d) const { return {left - d, top - d, right + d, bottom + d}; }
    bool operator==(const Edges&) const = default;
};

// The crop rectangle's tracker: a dotted outline with eight resize handles outside it. A gesture
// moves the rectangle (started inside it), resizes it (started on a handle) or draws a rubber
// band (started elsewhere); resizing keeps at least the minimum size.
class CropTracker {
public:
    enum class Hit {
        Nothing,
        TopLeft,
        TopRight,
        BottomRight,
        BottomLeft,
        Top,
        Right,
        Bottom,
        Left,
        Inside
    };

    static constexpr int kHandleSize = 7;
    static constexpr int kMinimumSize = 16;

    Edges rect;

    Hit HitTest(QPoint point) const;
    static Qt::CursorShape CursorOf(Hit hit);
    void Draw(QPainter& painter) const;

    // Starts moving or resizing from a hit on the tracker.
    void BeginTrack(Hit hit, QPoint at);
    // Starts a rubber band at an empty point; the band may be drawn in any direction.
    void BeginRubberBand(QPoint at);
    // Follows the mouse. The button's release only moves a rectangle that a move has changed
    // already, so a click without moving changes nothing.
    void Follow(QPoint to, bool release = false);
    // Ends the gesture. True when it changed the rectangle; otherwise the rectangle is as before.
    bool Finish();
    // Ends the gesture and puts the rectangle back.
    void Cancel();
    bool Tracking() const { return hit_ != Hit::Nothing; }
    // A resize or a rubber band keeps this board's aspect (empty: any shape).
    void SetShape(QSize board) { shape_ = board; }

private:
    Edges HandleRect(Hit handle) const;
    void KeepMinimumSize();
    void KeepShape();

    Hit hit_ = Hit::Nothing;
    bool allowInvert_ = false;
    bool moved_ = false;
    QPoint start_;
    Edges before_;
    QSize shape_;
};
