#pragma once

#include "engine/queue/queueitem.h"

#include <QString>

#include <vector>

// How a batch of queue items runs from the console.
struct BatchOptions {
    int jobs = 1;         // side by side; 0 for auto
    bool json = false;    // one JSON object per item as it ends, then a summary object
    bool skipBad = false; // run the items that passed when some were refused
    // The queue file whose items these are, to write their states back to (`queue run`);
    // empty for none. `fileItems` holds the file's items, `fileIndex` each item's place there.
    QString queueFile;
    std::vector<QueueItem> fileItems;
    std::vector<std::size_t> fileIndex;
};

// Checks every item first, side by side. When one is refused nothing runs and nothing is
// written (unless skipBad), and each refused item is named with its cause; then the items run,
// each named as it ends. Exit code: 0 when every item is done, 1 when any was refused, failed
// or stopped, 128 + the signal when a signal stopped the batch (the finished outputs stay, the
// running items' partial outputs and work folders go).
int RunBatch(std::vector<QueueItem> items, BatchOptions options);
