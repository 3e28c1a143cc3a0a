#pragma once

#include "engine/picture/picture.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// Where a thumbnail of `picture` size goes in a list tile of `tile` size: shrunk to fit with its
// proportions kept (never grown), centred, offset by the tile's one-pixel picture margin.
QRect TilePictureRect(QSize picture, QSize tile);

// A list tile: black at row 0 and column 0, white from (1, 1), and the picture first resampled
// to the whole tile by nearest pixel, then drawn into TilePictureRect.
QImage BuildThumbTile(const Picture& picture, QSize tile);

// The thumbnail beside a playback file: its path without the last four characters, plus ".bmp".
QString ThumbnailPathOf(const QString& playbackPath);

// The thumbnail at `path`, or the film-strip placeholder when the file is missing or does not
// decode.
Picture LoadThumbnailOrPlaceholder(const QString& path);

// Where the preview draws a picture in a client area of `client` size: shrunk to fit inside
// the client less 4 pixels each way (never grown), placed at half the room left over.
QRect PreviewPictureRect(QSize picture, QSize client);
