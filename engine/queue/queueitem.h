#pragma once

#include "engine/board/boardformat.h"
#include "engine/board/convertparams.h"

#include <QString>

#include <optional>

// Where a queue item stands. Refused is the console's word for an item its check turned away
// before anything ran; a kept queue never holds one.
enum class QueueState { Waiting, Running, Done, Failed, Stopped, Refused };

// "waiting", "running", "done", "failed", "stopped", "refused".
const char* QueueStateName(QueueState state);
std::optional<QueueState> QueueStateOfName(const QString& name);

// One job of a queue: the job record with its source, board, format and output path, and how
// far it got.
struct QueueItem {
    ConvertParams job;
    // No crop was drawn: the crop becomes the whole preview once the source is loaded.
    bool wholePicture = true;
    // The format a still picture is written in when job.format is a movie format (the
    // console's --still-format); the output's extension follows it. None: the item's format
    // stands, and a still source is refused for a movie format.
    std::optional<BoardFormat> stillFormat;
    bool thumbnail = true; // write NAME.bmp beside the output

    QueueState state = QueueState::Waiting;
    int percent = 0;      // while running
    qint64 sizeBytes = 0; // when done
    QString reason;       // when failed, stopped or refused
    // While running: the temporary file its output is written to before the commit
    // (".cvXXXXXXXX.tmp" beside the output), once the writer has opened it.
    QString partialPath;
};

// "qmb", "qmc1", "qma", "qmd", "qia", "qib": the formats' names in queue files and on the
// command line.
QString FormatKey(BoardFormat format);
std::optional<BoardFormat> FormatOfKey(const QString& key);
