#pragma once

#include "engine/base/toolpaths.h"

#include <QString>
#include <QTemporaryDir>

// The working folders of one console run: the tools as the program finds them, but the preview
// frames, the writers' work files and the probe report in a fresh temporary folder that is
// removed when the run ends. A run never touches the converter window's clip folder.
class RunWorkFolder {
public:
    RunWorkFolder();

    bool IsReady() const { return ready_; }
    QString Error() const { return error_; }
    const ToolPaths& Paths() const { return paths_; }

private:
    QTemporaryDir dir_;
    ToolPaths paths_;
    bool ready_ = false;
    QString error_;
};
