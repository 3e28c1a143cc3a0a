/*
 * Finds, loads and lays out thumbnails for the list tiles and the preview. For a tile, the
 * playback path gives the thumbnail path, the loader returns that picture or the placeholder, and
 * BuildThumbTile draws it into the rectangle from TilePictureRect. The preview paints for itself
 * and takes just its rectangle from here.
 */
#include "usb/thumbtile.h"

#include "engine/base/filehelpers.h"
#include "usb/boardbitmaps.h"

#include <QPainter>

#include <algorithm>

QRect TilePictureRect(QSize picture, QSize tile) {
    const int tw = tile.width();
    const int th = tile.height();
    double f = std::max(static_cast<double>(picture.width()) / tw,
                        static_cast<double>(picture.height()) / th);
    // A factor below 1 would enlarge the picture. One of 312 x 156 in a 78 x 78 tile gives f = 4,
    // so d = 78, e = 39 and the corner is (1, 20).
    if (f < 1) {
        f = 1;
    }
    const int d = static_cast<int>(picture.width() / f);
    const int e = static_cast<int>(picture.height() / f);
    return QRect((tw - d) / 2 + 1, (th - e) / 2 + 1, d, e);
}

QImage BuildThumbTile(const Picture& picture, QSize tile) {
    QImage image(tile, QImage::Format_RGB32);
    image.fill(Qt::black);
    if (!picture.IsValid() || tile.isEmpty()) {
        return image;
    }
    const QRect target = TilePictureRect(QSize(picture.Width(), picture.Height()), tile);
    // This ignores the proportions: 312 x 156 becomes 78 x 78 here, and drawing it into the 78 x
    // 39 target restores them.
    const Picture resampled =
        picture.Resampled(tile.width(), tile.height(), Picture::Resample::Nearest);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(1, 1), tile), TileBackgroundBitmap());
    painter.drawImage(target, resampled.Image());
    return image;
}

QString ThumbnailPathOf(const QString& playbackPath) {
    // Counts on a dot and three characters at the end: "clip.xyz" becomes "clip.bmp".
    return playbackPath.left(playbackPath.size() - 4) + QStringLiteral(".bmp");
}

Picture LoadThumbnailOrPlaceholder(const QString& path) {
    // BuildThumbnails calls this on its worker thread, so nothing in here may touch widgets.
    if (PathExists(path)) {
        Picture picture = Picture::Load(path);
        if (picture.IsValid()) {
            return picture;
        }
    }
    return Picture(FilmStripBitmap());
}

QRect PreviewPictureRect(QSize picture, QSize client) {
    const int aw = client.width() - 4;
    const int ah = client.height() - 4;
    const int w = picture.width();
    const int h = picture.height();
    // A 400 x 100 picture in a 204 x 104 client has 200 x 100 to fit into: f = 2, drawn 200 x 50
    // at (0, 25).
    const double f = std::max(w > aw ? static_cast<double>(w) / aw : 1.0,
                              h > ah ? static_cast<double>(h) / ah : 1.0);
    const int drawnW = static_cast<int>(w / f);
    const int drawnH = static_cast<int>(h / f);
    return QRect((aw - drawnW) / 2, (ah - drawnH) / 2, drawnW, drawnH);
}
