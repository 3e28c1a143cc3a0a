#pragma once

#include "engine/base/outcome.h"
#include "engine/queue/queueitem.h"

#include <QString>

#include <vector>

// The version this program writes and the newest it reads.
inline constexpr int kQueueFileVersion = 1;

// A kept queue: its items in running order.
struct QueueFile {
    std::vector<QueueItem> items;
};

// The queue as JSON: {"version": 1, "items": [{"source", "output", "format", "modules": "8x4",
// "module-size": "16x16", "fps", "crop": [x, y, w, h] (none for the whole picture), "filter"
// (a level, none when off), "still-format", "thumbnail", "state", "percent", "size-bytes",
// "reason", "partial" (while running, once known)}, ...]}.
QByteArray QueueFileJson(const QueueFile& queue);

// Reads the JSON form. A file that is no JSON object, lacks a field an item needs, holds a
// value of the wrong kind or a name this program does not know is refused with the item and
// field named; so is a version newer than kQueueFileVersion.
Outcome ParseQueueFile(const QByteArray& json, QueueFile& queue);

// The file read and parsed; its path leads every refusal ("/q.json: item 2: no source").
Outcome ReadQueueFile(const QString& path, QueueFile& queue);

// Written whole or not at all (AtomicFile), without serving events meanwhile.
Outcome WriteQueueFile(const QString& path, const QueueFile& queue);

// After a program that ran the queue ended: every item that was running goes back to waiting,
// ahead of the items that were waiting already, so it runs first. Its output is written whole
// or not at all, so the output path holds the earlier file or none; the temporary file the
// cut-off run was writing (its "partial") is removed. Returns how many went back.
int ResumeCutOffItems(QueueFile& queue);

// queue.json in the per-user application data folder.
QString DefaultQueueFilePath();
