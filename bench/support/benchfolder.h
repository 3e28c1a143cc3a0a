#pragma once

#include "engine/base/toolpaths.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

// A temporary program folder with the work folders below it, for one benchmark run. `ready`
// is false, with the reason on standard error, when it could not be made.
struct BenchFolder {
    explicit BenchFolder(const char* bench)
        : dir(QDir::tempPath() + QStringLiteral("/clipvane-%1-XXXXXX").arg(QLatin1String(bench))) {
        if (!dir.isValid()) {
            std::fprintf(stderr, "%s: no temporary folder\n", bench);
            return;
        }
        root = dir.path() + u'/';
        paths = ResolveToolPaths(root, root + QStringLiteral("data"));
        if (!PrepareWorkFolders(paths)) {
            std::fprintf(stderr, "%s: cannot make the work folders\n", bench);
            return;
        }
        ready = true;
    }

    QTemporaryDir dir;
    QString root; // ends with '/'
    ToolPaths paths;
    bool ready = false;
};
