#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// What the folder tree asks of the desktop shell. The tests give it fixture folders.
class FolderShell {
public:
    enum class IconKind { Computer, Desktop, Drive, Folder };

    virtual ~FolderShell() = default;
    // The file-system path of the desktop folder, without a trailing separator.
    virtual QString DesktopPath() const = 0;
    // The roots of the mounted volumes, each ending with a separator.
    virtual QStringList DriveRoots() const = 0;
    // The names the tree shows: of the desktop root, of a drive by its root, of a folder. A
    // folder's name is a component of its path.
    virtual QString DesktopName() const = 0;
    virtual QString DriveName(const QString& root) const = 0;
    virtual QString FolderName(const QString& path) const = 0;
    virtual QIcon Icon(IconKind kind) const = 0;
};

// The running system: the desktop of the user's standard folders, the mounted volumes that
// hold folders (by root), volumes by label and root, folders by their names on disk, the
// platform's standard icons.
class SystemFolderShell final : public FolderShell {
public:
    QString DesktopPath() const override;
    QStringList DriveRoots() const override;
    QString DesktopName() const override;
    QString DriveName(const QString& root) const override;
    QString FolderName(const QString& path) const override;
    QIcon Icon(IconKind kind) const override;
};
