#pragma once

// Sound movie playback files for the USB tests, built from their layouts: a write reads every
// file as the readers do before anything is written, so what a test copies must be a board file
// of the format its name says.

#include <QByteArray>
#include <QString>

// A sound file of the format of `name`'s extension (.qmb, .qma, .qmd) for a board of 16 x 16
// pixels; `tag` makes files differ (the same name and tag give the same bytes).
QByteArray MovieFile(const QString& name, const QByteArray& tag = {});

// A sound .qmb of exactly `size` bytes (at least 128).
QByteArray QmbFileOfSize(qint64 size);
