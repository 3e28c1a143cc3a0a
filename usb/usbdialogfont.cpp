/*
 * Builds a 9-point font from a list of families with Korean glyphs, tried in order.
 */
#include "usb/usbdialogfont.h"

#include <QStringList>

QFont UsbDialogFont() {
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("굴림"), QStringLiteral("Gulim"),
                                 QStringLiteral("NanumGothic"),
                                 QStringLiteral("Noto Sans CJK KR")});
    font.setPointSize(9);
    return font;
}
