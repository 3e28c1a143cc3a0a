/*
 * Supplies the dialog font and scales template measures by that font's size, so layouts follow the
 * font in use.
 */
#include "dialogunits.h"

#include <QFontMetrics>
#include <QStringList>

QFont UsbDialogFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Gulim"), QStringLiteral("굴림"),
                      QStringLiteral("NanumGothic"), QStringLiteral("Noto Sans CJK KR")});
    font.setPointSize(9);
    return font;
}

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // The average over the 52 Latin letters, rounded, as the templates' base unit.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Rounds half up: 338 pixels for the 52 letters average 6.5, and (13 + 1) / 2 gives 7.
    baseWidth_ = (letters / 26 + 1) / 2;
    baseHeight_ = metrics.height();
}

// Adding half the divisor rounds to the nearest pixel: 50 units at base width 7 give 352 / 4 = 88.
int DialogUnits::X(int units) const {
    return (units * baseWidth_ + 2) / 4;
}

int DialogUnits::Y(int units) const {
    return (units * baseHeight_ + 4) / 8;
}

QRect DialogUnits::ToPixels(int x, int y, int w, int h) const {
    return QRect(X(x), Y(y), X(w), Y(h));
}

QSize DialogUnits::ToPixels(int w, int h) const {
    return QSize(X(w), Y(h));
}
