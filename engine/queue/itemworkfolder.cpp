/*
 * Copies the tool paths and points the working ones into the item's own folder; if that folder is
 * invalid they still name the caller's places, so readiness must be asked first.
 */
#include "engine/queue/itemworkfolder.h"

ItemWorkFolder::ItemWorkFolder(const QString& parent, const QString& prefix, const ToolPaths& tools)
    : dir_(parent, prefix), paths_(tools) {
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
