#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Where the drive lister looks; the tests point it at fixtures.
struct DriveListerRoots {
    QString mountTable = QStringLiteral("/proc/self/mounts");
    QString sysRoot = QStringLiteral("/sys");
    // The number of clusters of the file system mounted at a mount point, -1 when it cannot
    // be told. Empty: asked of the system (statvfs).
    std::function<qint64(const QString& mountPoint)> clusterCount;
};

// FAT volumes with this many clusters or more are FAT32; fewer make FAT12 or FAT16.
constexpr qint64 kFat32MinClusters = 65525;

// The roots of the mounted FAT32 volumes on removable devices, each ending with a separator, in
// a stable order (by root).
QStringList ListRemovableFat32Drives(const DriveListerRoots& roots = {});

// Whether `folder` is the root of a drive in `drives` (roots as ListRemovableFat32Drives gives
// them), through links and with or without its last separator.
bool IsDriveRoot(const QString& folder, const QStringList& drives);
