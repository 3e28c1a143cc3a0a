#pragma once

#include <QStringList>
#include <QTreeWidget>

class FolderShell;

// The folder tree of the USB writer: two roots, "내 컴퓨터" with the mounted volumes below it
// and the desktop folder, and only folders below them. Each level is read when it is opened
// and thrown away when it is closed; an unread item carries one empty placeholder child so that
// it shows an expand button. Item paths are built from the items' texts.
class CFolderTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CFolderTreeCtrl(const FolderShell& shell, QWidget* parent = nullptr);

    // Builds the two roots, deleting every item first when `rebuild` is set.
    void InitRoots(bool rebuild);
    // The file-system path of an item: a drive's root, a folder's path ending with a separator
    // while it has (or may have) subfolders and without one once it is known to have none, the
    // desktop's path with a separator. Empty for "내 컴퓨터" and for an item without text.
    QString GetItemPath(const QTreeWidgetItem* item) const;
    // Opens the tree along `path` and makes the item it ends at the current one (which reports a
    // selection change). An empty path selects "내 컴퓨터". False, with nothing selected, when a
    // piece of the path matches no child.
    bool SelectPath(const QString& path);
    // The child of `parent` named `name`: below "내 컴퓨터" the drive whose root is `name` and a
    // separator, elsewhere the folder whose text is `name`. An exact match comes first, then the
    // first one equal in upper case.
    QTreeWidgetItem* FindChildByName(QTreeWidgetItem* parent, const QString& name) const;

    QTreeWidgetItem* MyComputerItem() const { return myComputerItem_; }
    QTreeWidgetItem* DesktopItem() const { return desktopItem_; }
    const QStringList& DriveStrings() const { return driveStrings_; }
    // Every item of the tree, placeholders included.
    int ItemCount() const;

private:
    void OnItemExpanded(QTreeWidgetItem* item);
    void OnItemCollapsed(QTreeWidgetItem* item);
    void Populate(QTreeWidgetItem* item);
    void Open(QTreeWidgetItem* item);
    QTreeWidgetItem* InsertPathItem(const QString& text, QTreeWidgetItem* parent,
                                    bool withPlaceholder, const QIcon& icon);
    void DeleteChildren(QTreeWidgetItem* item, bool withPlaceholder);
    QString PathOf(const QTreeWidgetItem* item, const QString& suffix) const;

    const FolderShell& shell_;
    QString desktopPath_;
    QStringList driveStrings_;
    QTreeWidgetItem* myComputerItem_ = nullptr;
    QTreeWidgetItem* desktopItem_ = nullptr;
};
