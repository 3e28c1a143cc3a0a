#pragma once

#include "engine/readers/boardfilereport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Pictures of an H.264 Annex B stream, decoded by ffmpeg.

struct StreamPictures {
    int pictures = 0;     // handed to the sink
    QStringList problems; // what went wrong, one line each
};

// Writes the stream into a private work folder, has ffmpeg turn it into BMP pictures there (one
// file holding them back to back), and hands each to `sink` in order (numbered from 1), cut to
// the top-left `boardWidth` x `boardHeight` pixels. Runs ffmpeg from `ffmpegPath` with an
// argument list; waits for it.
StreamPictures DecodeH264Stream(const QString& ffmpegPath, const QByteArray& stream, int boardWidth,
                                int boardHeight, const BoardPictureSink& sink);

// The arguments that have ffmpeg decode `streamPath` into `pictureFolder` (ending with '/') as
// pictures.bmp, one BMP picture per decoded frame, back to back.
QStringList StreamDecodeArguments(const QString& streamPath, const QString& pictureFolder);
