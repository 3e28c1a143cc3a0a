#pragma once

#include "engine/base/outcome.h"
#include "engine/base/stoptoken.h"
#include "engine/base/toolpaths.h"
#include "engine/media/mediainfo.h"
#include "engine/queue/itemworkfolder.h"
#include "engine/queue/queueitem.h"

#include <memory>
#include <optional>
#include <vector>

// An item as its check left it: refused with the cause, or ready to run with its source loaded
// (probed, its first frames decoded in its work folder), its format and output resolved and its
// crop made whole when none was drawn.
struct PreparedItem {
    Outcome outcome;
    QueueItem item;
    MediaInfo media;
    std::unique_ptr<ItemWorkFolder> work; // while the item has not ended
    // A movie whose writer reads the source: the check decoded its first frames only, and the
    // run decodes up to the thumbnail frame beside the writer (PendingLoad).
    bool thumbnailPending = false;
};

// Where the items' work folders go and what they are called.
struct ItemWorkPlace {
    QString parent; // an existing folder
    QString prefix; // the folders are <parent><prefix>-XXXXXX/
};

// The checks of one item on its own, before anything is written: the output's folder exists
// and can be written, the source is a non-empty file that probes and holds a picture, a still
// picture gets the item's still format (the output's extension follows) or is refused for a
// movie format and a movie for a still one, the crop lies inside the preview, CheckJob passes
// and the output may be written (CheckOutputPath). `stop` ends the source's tools.
PreparedItem PrepareQueueItem(const QueueItem& item, const ToolPaths& tools,
                              const ItemWorkPlace& place, const StopToken& stop = {});

// Refuses, together, every item that writes the same output path as another one (the paths
// compared absolute and clean): "a.mp4 and a.gif both write /out/a.qmb". The first of them
// included; items refused already are not compared.
void RefuseSharedOutputs(std::vector<PreparedItem>& items);

// Whether an item pulls many frames out of its source: a board above 24,576 pixels, or .qma
// or .qmd from a source above 1280 x 720. The runner lets at most one such item run per four
// cores.
bool IsExtractionHeavy(const PreparedItem& item);
// What IsExtractionHeavy tells of an item whose source has not been probed: none when that
// depends on the source's size.
std::optional<bool> IsExtractionHeavyUnprobed(const QueueItem& item);
