// Removable FAT32 drives on Linux: the vfat entries of the mount table whose block device (or the
// disk it is a partition of) is removable in sysfs and whose cluster count makes it FAT32.
#include "usb/core/removabledrives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/statvfs.h>

namespace {

struct MountEntry {
    QString device;
    QString mountPoint;
    QString type;
};

// Mount table fields escape space, tab, newline and backslash as \ooo.
QString Unescape(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' &&
            field[i + 1] <= '7' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
            field[i + 3] >= '0' && field[i + 3] <= '7') {
            out.append(static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                         (field[i + 3] - '0')));
            i += 3;
        } else {
            out.append(field[i]);
        }
    }
    return QFile::decodeName(out);
}

QList<MountEntry> ReadMountTable(const QString& path) {
    QList<MountEntry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return entries;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 3) {
            entries.append({Unescape(fields[0]), Unescape(fields[1]), Unescape(fields[2])});
        }
    }
    return entries;
}

QByteArray ReadSysValue(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().trimmed();
}

// True when the block device, or the disk it is a partition of, is removable and holds a medium.
bool IsRemovableWithMedium(const QString& sysRoot, const QString& device) {
    QFileInfo deviceInfo(device);
    const QString name = deviceInfo.isSymLink()
                             ? QFileInfo(deviceInfo.canonicalFilePath()).fileName()
                             : deviceInfo.fileName();
    if (name.isEmpty()) {
        return false;
    }
    const QFileInfo block(sysRoot + QStringLiteral("/class/block/") + name);
    const QString blockPath = block.canonicalFilePath();
    if (blockPath.isEmpty()) {
        return false;
    }
    const bool partition = QFileInfo::exists(blockPath + QStringLiteral("/partition"));
    const QString diskPath = partition ? QFileInfo(blockPath).path() : blockPath;
    if (ReadSysValue(diskPath + QStringLiteral("/removable")) != "1") {
        return false;
    }
    bool ok = false;
    const qint64 sectors = ReadSysValue(blockPath + QStringLiteral("/size")).toLongLong(&ok);
    return ok && sectors > 0;
}

qint64 StatvfsClusterCount(const QString& mountPoint) {
    struct statvfs st {};
    if (statvfs(QFile::encodeName(mountPoint).constData(), &st) != 0) {
        return -1;
    }
    // vfat reports its data clusters as the blocks of f_frsize (the cluster size).
    return static_cast<qint64>(st.f_blocks);
}

} // namespace

QStringList ListRemovableFat32Drives(const DriveListerRoots& roots) {
    const auto clusters = roots.clusterCount ? roots.clusterCount : StatvfsClusterCount;
    QStringList offered;
    QSet<QString> seen;
    for (const MountEntry& m : ReadMountTable(roots.mountTable)) {
        if (m.type != QLatin1String("vfat") || seen.contains(m.mountPoint)) {
            continue;
        }
        if (!IsRemovableWithMedium(roots.sysRoot, m.device) ||
            clusters(m.mountPoint) < kFat32MinClusters) {
            continue;
        }
        seen.insert(m.mountPoint);
        offered.append(m.mountPoint.endsWith(u'/') ? m.mountPoint : m.mountPoint + u'/');
    }
    offered.sort();
    return offered;
}
