/*
 * Creates and sweeps console work folders under one shared prefix, so the sweep looks where runs
 * put them.
 */
#include "cli/runworkfolder.h"

#include <QDir>

namespace {

const QString kRunFolderPrefix = QStringLiteral("clipvane-cli");

} // namespace

RunWorkFolder::RunWorkFolder()
    : ItemWorkFolder(QDir::tempPath(), kRunFolderPrefix, ResolveToolPathsForThisProgram()) {
}

void SweepAbandonedRunFolders() {
    SweepAbandonedWorkFolders(QDir::tempPath(), kRunFolderPrefix);
}
