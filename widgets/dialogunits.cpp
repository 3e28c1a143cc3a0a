/*
 * Scales template rectangles to a measured font in integer arithmetic.
 */
#include "widgets/dialogunits.h"

#include <QFontMetrics>
#include <QWidget>

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halves are rounded up: 390 pixels give 15 per letter pair, then (15 + 1) / 2 = 8.
    return {(letters / 26 + 1) / 2, metrics.height()};
}

namespace {

// a × b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    // Widened before multiplying so the product can't overflow int. 2 × 7 / 4 becomes (14 + 2) / 4
    // = 4, and -2 gives -4.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

} // namespace

QRect FromDialogUnits(const QRect& d, DialogBaseUnits u) {
    return {MulDiv(d.x(), u.x, 4), MulDiv(d.y(), u.y, 8), MulDiv(d.width(), u.x, 4),
            MulDiv(d.height(), u.y, 8)};
}

DialogTemplate::DialogTemplate(QWidget* dialog, const QFont& font, int width, int height) {
    dialog->setFont(font);
    units_ = BaseUnitsOf(dialog->font());
    // Rect reads units_, so they are measured first.
    dialog->setFixedSize(Rect(0, 0, width, height).size());
}
