#pragma once

#include <QRect>

class QFont;

// Dialog units of a dialog font: x × average character width / 4, y × character height / 8.
struct DialogBaseUnits {
    int x = 0; // average character width in pixels
    int y = 0; // character height in pixels
};

// The base units of `font`: the average width of the 52 Latin letters, rounded, and the height.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// The rectangle in pixels of a rectangle given in dialog units; place and size are converted
// each on its own, rounded to the nearest pixel.
QRect FromDialogUnits(const QRect& dialogUnits, DialogBaseUnits units);

class QWidget;

// A dialog laid out from its template: `dialog` takes `font` and the fixed size of a
// `width` x `height` template, and Rect(x, y, w, h) gives a template rectangle in pixels.
class DialogTemplate {
public:
    DialogTemplate(QWidget* dialog, const QFont& font, int width, int height);
    QRect Rect(int x, int y, int w, int h) const {
        return FromDialogUnits(QRect(x, y, w, h), units_);
    }

private:
    DialogBaseUnits units_;
};
