#pragma once

#include "engine/base/stoptoken.h"
#include "engine/readers/boardfilereport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Pictures of an H.264 Annex B stream, decoded by ffmpeg.

struct StreamPictures {
    int pictures = 0;     // handed to the sink
    QStringList problems; // what went wrong, one line each
};

// Writes the stream into a private work folder, has ffmpeg decode it into BMP pictures on its
// standard output, and hands each to `sink` in order (numbered from 1) as soon as it has
// arrived, cut to the top-left `boardWidth` x `boardHeight` pixels. Runs ffmpeg from
// `ffmpegPath` with an argument list; returns when it has ended. A stop of `stop` ends ffmpeg.
StreamPictures DecodeH264Stream(const QString& ffmpegPath, const QByteArray& stream, int boardWidth,
                                int boardHeight, const BoardPictureSink& sink,
                                const StopToken& stop = {});

// The arguments that have ffmpeg decode `streamPath` into one BMP picture per decoded frame,
// back to back on its standard output.
QStringList StreamDecodeArguments(const QString& streamPath);
