#pragma once

#include "engine/picture/picture.h"

#include <QFrame>
#include <QString>

// The preview of the USB writer: a black, sunken area that shows one thumbnail shrunk to fit
// inside a 2-pixel frame of the button-face colour, or the film-strip placeholder while no
// thumbnail is there.
class CThumbStatic : public QFrame {
    Q_OBJECT
public:
    explicit CThumbStatic(QWidget* parent = nullptr);

    // Remembers `path` and shows its picture now. A missing file shows the placeholder; a file
    // that does not decode leaves the preview as it was.
    void ShowPicture(const QString& path);

    const QString& PicturePath() const { return picturePath_; }
    // The picture being shown (the placeholder at first).
    const Picture& ShownPicture() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString picturePath_;
    Picture shown_;
};
