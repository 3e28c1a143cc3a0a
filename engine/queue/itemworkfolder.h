#pragma once

#include "engine/base/toolpaths.h"
#include "engine/base/workfolder.h"

#include <QString>

// The working folders of one queue item: the tools of `tools`, but the preview frames, the
// writer's work files and the probe report in a folder of the item's own,
// <parent><prefix>-XXXXXX/, locked by this process and removed when the object goes.
class ItemWorkFolder {
public:
    ItemWorkFolder(const QString& parent, const QString& prefix, const ToolPaths& tools);

    bool IsReady() const { return ready_; }
    QString Error() const { return error_; }
    const ToolPaths& Paths() const { return paths_; }
    QString Path() const { return dir_.Path(); }

private:
    WorkFolder dir_;
    ToolPaths paths_;
    bool ready_ = false;
    QString error_;
};
