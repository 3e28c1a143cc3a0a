#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// The dialog templates' font: 굴림 9 point, or a Korean sans-serif font where it is missing.
QFont UsbDialogFont();

// Dialog units of a template turned into pixels with the dialog font: x times the font's
// average character width over 4, y times its height over 8.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    QRect ToPixels(int x, int y, int w, int h) const;
    QSize ToPixels(int w, int h) const;

private:
    int X(int units) const;
    int Y(int units) const;
    int baseWidth_;
    int baseHeight_;
};
