/*
 * Keeps no number of its own: the buddy's text is the value, parsed by Position and written by
 * SetPosition and Step. Mouse presses, the repeat timer and the arrow keys caught by an event
 * filter on the buddy all lead to Step, which limits the result and emits stepped if the text
 * changes. pressed_ and repeatTimer_ describe a held arrow for painting and repeating. The same
 * filter makes this control follow the buddy's enabled state and visibility.
 */
#include "ui/updowncontrol.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

// A held arrow steps at once, then after about 400, 460, 520 ms and so on.
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 60;

} // namespace

UpDownControl::UpDownControl(QWidget* parent) : QWidget(parent) {
    // Clicking an arrow must not take the keyboard focus away from the buddy.
    setFocusPolicy(Qt::NoFocus);
}

QSize UpDownControl::sizeHint() const {
    const int h = buddy_ ? buddy_->height() : fontMetrics().height() + 6;
    return {std::max(14, fontMetrics().height()), h};
}

// Call this once the buddy has its full geometry: the room is taken from it at that moment, and a
// later move or resize of the buddy is not followed. A null buddy just detaches.
void UpDownControl::SetBuddy(QLineEdit* buddy) {
    if (buddy_) {
        buddy_->removeEventFilter(this);
    }
    buddy_ = buddy;
    if (buddy_) {
        buddy_->installEventFilter(this);
        PlaceBesideBuddy();
    }
}

void UpDownControl::PlaceBesideBuddy() {
    const QRect b = buddy_->geometry();
    // Both geometries are in parent coordinates, so the two widgets need the same parent. With a
    // buddy at x 20, 100 wide, and a width of 16, the buddy keeps 84 and this control starts at x
    // 104.
    const int width = std::min(sizeHint().width(), b.width() / 2);
    buddy_->setGeometry(b.x(), b.y(), b.width() - width, b.height());
    setGeometry(b.x() + b.width() - width, b.y(), width, b.height());
    setEnabled(buddy_->isEnabled());
    // isVisible would be false while the window itself is not shown yet; isVisibleTo ignores that.
    setVisible(buddy_->isVisibleTo(parentWidget()));
    raise();
}

// std::clamp needs lower <= upper. The buddy's present text is left alone, even if it is now out
// of range.
void UpDownControl::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
}

int UpDownControl::Position() const {
    bool ok = false;
    const int value = buddy_ ? buddy_->text().toInt(&ok) : 0;
    // Text that is empty, not a number or too large for an int gives the lower bound. A number
    // outside the range is returned as it is.
    return ok ? value : lower_;
}

void UpDownControl::SetPosition(int position) {
    if (buddy_) {
        buddy_->setText(QString::number(std::clamp(position, lower_, upper_)));
    }
}

void UpDownControl::Step(int steps) {
    if (!buddy_ || !isEnabled()) {
        return;
    }
    // The 64-bit sum cannot overflow before it is limited. With range 0 to 100, a typed 250
    // stepped down gives 249 and then 100.
    const qint64 next = std::clamp<qint64>(qint64(Position()) + steps, lower_, upper_);
    const QString text = QString::number(next);
    if (buddy_->text() != text) {
        buddy_->setText(text);
        emit stepped();
    }
}

UpDownControl::Arrow UpDownControl::ArrowAt(const QPoint& point) const {
    if (!rect().contains(point)) {
        return Arrow::None;
    }
    // Must split the height as paintEvent does: at height 21, rows 0 to 9 are Up and rows 10 to 20
    // are Down.
    return point.y() < height() / 2 ? Arrow::Up : Arrow::Down;
}

void UpDownControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect up(0, 0, width(), height() / 2);
    const QRect down(0, height() / 2, width(), height() - height() / 2);
    for (const auto& [area, arrow] : {std::pair{up, Arrow::Up}, std::pair{down, Arrow::Down}}) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = area;
        button.state |= (pressed_ == arrow) ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);
        QStyleOption indicator;
        indicator.initFrom(this);
        indicator.rect = area.adjusted(2, 1, -2, -1);
        style()->drawPrimitive(arrow == Arrow::Up ? QStyle::PE_IndicatorArrowUp
                                                  : QStyle::PE_IndicatorArrowDown,
                               &indicator, &painter, this);
    }
}

void UpDownControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    pressed_ = ArrowAt(event->position().toPoint());
    if (pressed_ == Arrow::None) {
        return;
    }
    Step(pressed_ == Arrow::Up ? 1 : -1);
    repeatTimer_ = startTimer(kFirstRepeatMs);
    update();
}

void UpDownControl::mouseReleaseEvent(QMouseEvent*) {
    pressed_ = Arrow::None;
    if (repeatTimer_) {
        killTimer(repeatTimer_);
        repeatTimer_ = 0;
    }
    update();
}

void UpDownControl::timerEvent(QTimerEvent* event) {
    if (event->timerId() != repeatTimer_) {
        return;
    }
    // Restarting the timer on each tick replaces the long first delay with the short one, and no
    // tick is pending while handlers of the step run.
    killTimer(repeatTimer_);
    repeatTimer_ = 0;
    // The button state is asked as well, so repeating also ends when the release did not reach
    // this widget.
    if (pressed_ != Arrow::None && (QApplication::mouseButtons() & Qt::LeftButton)) {
        Step(pressed_ == Arrow::Up ? 1 : -1);
        repeatTimer_ = startTimer(kRepeatMs);
    } else {
        pressed_ = Arrow::None;
        update();
    }
}

void UpDownControl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
    QWidget::changeEvent(event);
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched != buddy_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            Step(key->key() == Qt::Key_Up ? 1 : -1);
            // Consumes the key even if the number is at its bound, so the edit does not act on it
            // too.
            return true;
        }
        break;
    }
    case QEvent::EnabledChange:
        setEnabled(buddy_->isEnabled());
        break;
    case QEvent::ShowToParent:
        show();
        break;
    case QEvent::HideToParent:
        hide();
        break;
    default:
        break;
    }
    return false;
}
