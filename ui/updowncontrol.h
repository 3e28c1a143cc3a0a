#pragma once

#include <QWidget>

class QLineEdit;

// A pair of arrow buttons attached to the right edge of an integer edit (its buddy). A click or
// the Up and Down keys in the buddy step the buddy's number within the range and write it back
// as text, which fires the buddy's change handlers like typing would.
class UpDownControl final : public QWidget {
    Q_OBJECT
public:
    explicit UpDownControl(QWidget* parent = nullptr);

    // Takes the buddy's right edge: the buddy narrows by this control's width and this control
    // sits in the room made.
    void SetBuddy(QLineEdit* buddy);
    QLineEdit* Buddy() const { return buddy_; }

    void SetRange(int lower, int upper);
    int Lower() const { return lower_; }
    int Upper() const { return upper_; }

    // Writes `position`, limited to the range, into the buddy.
    void SetPosition(int position);
    // The buddy's number, or the lower bound when it holds none.
    int Position() const;

    // Moves by `steps` (negative: down) from the buddy's number, within the range.
    void Step(int steps);

    QSize sizeHint() const override;

signals:
    // The operator stepped the buddy's number (a click or an arrow key).
    void stepped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Arrow { None, Up, Down };
    Arrow ArrowAt(const QPoint& point) const;
    void PlaceBesideBuddy();

    QLineEdit* buddy_ = nullptr;
    int lower_ = 0;
    int upper_ = 100;
    Arrow pressed_ = Arrow::None;
    int repeatTimer_ = 0;
};
