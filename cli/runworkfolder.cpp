#include "cli/runworkfolder.h"

#include <QDir>

RunWorkFolder::RunWorkFolder()
    : dir_(QDir::tempPath() + QStringLiteral("/clipvane-cli-XXXXXX")),
      paths_(ResolveToolPathsForThisProgram()) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("cannot create a work folder in %1: %2")
                     .arg(QDir::tempPath(), dir_.errorString());
        return;
    }
    const QString root = dir_.path() + u'/';
    paths_.clipFolder = root + QStringLiteral("clip/");
    paths_.clipTempFolder = root + QStringLiteral("clip/temp/");
    paths_.logPath = root + QStringLiteral("log.txt");
    paths_.probeBatPath = root + QStringLiteral("probe.bat");
    ready_ = PrepareWorkFolders(paths_);
    if (!ready_) {
        error_ = QStringLiteral("cannot create the work folders in %1").arg(root);
    }
}
