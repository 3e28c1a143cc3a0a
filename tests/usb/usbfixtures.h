#pragma once

#include "usb/foldershell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <chrono>

// How long a test waits for the thumbnail worker to reach a held gate before it fails.
inline constexpr std::chrono::milliseconds kGateTimeout{10000};

// A shell over fixture folders: the drives and the desktop are given; names are as on disk.
class FixtureShell final : public FolderShell {
public:
    QString desktop;
    QStringList drives;

    QString DesktopPath() const override { return desktop; }
    QStringList DriveRoots() const override { return drives; }
    QString DesktopName() const override { return QStringLiteral("Desktop"); }
    QString DriveName(const QString& root) const override {
        return QStringLiteral("Drive %1").arg(QFileInfo(QDir::cleanPath(root)).fileName());
    }
    QString FolderName(const QString& path) const override {
        return QFileInfo(QDir::cleanPath(path)).fileName();
    }
    QIcon Icon(IconKind) const override { return {}; }
};

// Writes `bytes` to `path`, making its folder first.
inline bool WriteFixture(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    return f.write(bytes) == bytes.size();
}

// A playback file with a thumbnail of w x h in `colour` beside it (no thumbnail when w is 0).
inline bool WritePlaybackFile(const QString& folder, const QString& name, QSize thumb = {},
                              QRgb colour = 0xffff0000, const QByteArray& bytes = "movie") {
    if (!WriteFixture(folder + name, bytes)) {
        return false;
    }
    if (thumb.isEmpty()) {
        return true;
    }
    QImage image(thumb, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(folder + name.left(name.size() - 4) + QStringLiteral(".bmp"), "BMP");
}
