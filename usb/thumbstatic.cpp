/*
 * Holds one decoded picture and draws it, scaled down where needed, on black. ShowPicture replaces
 * the picture and asks for a repaint. paintEvent works from the stored picture, so repainting
 * doesn't read the file again.
 */
#include "usb/thumbstatic.h"

#include "engine/base/filehelpers.h"
#include "usb/boardbitmaps.h"
#include "usb/thumbtile.h"

#include <QPainter>

CThumbStatic::CThumbStatic(QWidget* parent) : QFrame(parent), shown_(Picture(FilmStripBitmap())) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

void CThumbStatic::ShowPicture(const QString& path) {
    picturePath_ = path;
    Picture picture = PathExists(path) ? Picture::Load(path) : Picture(FilmStripBitmap());
    // picturePath_ has already changed here, so after a failed decode it names another file than
    // the one shown.
    if (picture.IsValid()) {
        shown_ = std::move(picture);
    }
    update();
}

void CThumbStatic::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const QRect client = contentsRect();
    QPainter painter(this);
    // The frame drawn behind the picture can reach past the contents; clipping keeps it off the
    // sunken border.
    painter.setClipRect(client);
    painter.fillRect(client, palette().color(QPalette::ButtonText));
    if (!shown_.IsValid()) {
        return;
    }
    painter.fillRect(client, Qt::black);
    const QRect target = PreviewPictureRect(QSize(shown_.Width(), shown_.Height()), client.size())
                             .translated(client.topLeft());
    painter.fillRect(target.adjusted(-2, -2, 2, 2), palette().color(QPalette::Button));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, shown_.Image());
}
