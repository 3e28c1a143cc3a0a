#include "cli/runworkfolder.h"

#include <QDir>

namespace {

const QString kRunFolderPrefix = QStringLiteral("clipvane-cli");

} // namespace

RunWorkFolder::RunWorkFolder()
    : dir_(QDir::tempPath(), kRunFolderPrefix), paths_(ResolveToolPathsForThisProgram()) {
    if (!dir_.IsValid()) {
        error_ = dir_.ErrorString();
        return;
    }
    const QString root = dir_.Path();
    paths_.clipFolder = root + QStringLiteral("clip/");
    paths_.clipTempFolder = root + QStringLiteral("clip/temp/");
    paths_.logPath = root + QStringLiteral("log.txt");
    paths_.probeBatPath = root + QStringLiteral("probe.bat");
    ready_ = PrepareWorkFolders(paths_, &error_);
}

void SweepAbandonedRunFolders() {
    SweepAbandonedWorkFolders(QDir::tempPath(), kRunFolderPrefix);
}
