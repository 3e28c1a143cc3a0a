/*
 * Shows the computer's drives and the desktop as a tree whose folders are read only when opened.
 * An unopened item carries an empty placeholder child; expanding runs Populate, which replaces it
 * with the real children, and collapsing throws them away and puts a placeholder back, so
 * reopening reads the disk again. Paths are not stored in the items but rebuilt by PathOf from the
 * texts up to a root. SelectPath goes the other way, opening each level so that the next one can
 * be searched. Drives are matched by position: child k of the computer item belongs to
 * driveStrings_[k].
 */
#include "usb/foldertreectrl.h"

#include "engine/base/filehelpers.h"
#include "texts/stringtable.h"
#include "usb/foldershell.h"

#include <QDir>
#include <QHeaderView>

namespace {

// The child makes the view offer the expander before the folder is read. Without flags it cannot
// be selected, and its empty text gives it no path.
void AddPlaceholder(QTreeWidgetItem* parent) {
    auto* placeholder = new QTreeWidgetItem(parent);
    placeholder->setFlags(Qt::NoItemFlags);
}

QString WithSeparator(const QString& path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

// An item does not count as below itself, and a null item is below nothing.
bool IsBelow(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor) {
    for (const QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent()) {
        if (p == ancestor) {
            return true;
        }
    }
    return false;
}

int CountBelow(const QTreeWidgetItem* item) {
    int count = 0;
    for (int i = 0; i < item->childCount(); ++i) {
        count += 1 + CountBelow(item->child(i));
    }
    return count;
}

} // namespace

CFolderTreeCtrl::CFolderTreeCtrl(const FolderShell& shell, QWidget* parent)
    : QTreeWidget(parent), shell_(shell) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    // With the column as wide as its contents, long names scroll sideways instead of being cut
    // off.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::itemExpanded, this, &CFolderTreeCtrl::OnItemExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &CFolderTreeCtrl::OnItemCollapsed);
}

// Without `rebuild` the two roots are added to what the tree holds, so that suits an empty tree
// only. The drives are not listed until the computer item is opened.
void CFolderTreeCtrl::InitRoots(bool rebuild) {
    if (rebuild) {
        clear();
        myComputerItem_ = nullptr;
        desktopItem_ = nullptr;
        driveStrings_.clear();
    }
    desktopPath_ = shell_.DesktopPath();

    myComputerItem_ = new QTreeWidgetItem(this, QStringList(StringText(MessageId::MyComputer)));
    myComputerItem_->setIcon(0, shell_.Icon(FolderShell::IconKind::Computer));
    AddPlaceholder(myComputerItem_);

    desktopItem_ = new QTreeWidgetItem(this, QStringList(shell_.DesktopName()));
    desktopItem_->setIcon(0, shell_.Icon(FolderShell::IconKind::Desktop));
    AddPlaceholder(desktopItem_);
}

QTreeWidgetItem* CFolderTreeCtrl::InsertPathItem(const QString& text, QTreeWidgetItem* parent,
                                                 bool withPlaceholder, const QIcon& icon) {
    auto* item = new QTreeWidgetItem(parent, QStringList(text));
    item->setIcon(0, icon);
    if (withPlaceholder) {
        AddPlaceholder(item);
    }
    return item;
}

void CFolderTreeCtrl::OnItemExpanded(QTreeWidgetItem* item) {
    Populate(item);
}

void CFolderTreeCtrl::OnItemCollapsed(QTreeWidgetItem* item) {
    DeleteChildren(item, true);
}

void CFolderTreeCtrl::Populate(QTreeWidgetItem* item) {
    if (item == myComputerItem_) {
        DeleteChildren(item, false);
        driveStrings_ = shell_.DriveRoots();
        // Inserted in list order, as PathOf and SelectPath turn a child's index into its drive and
        // back.
        for (const QString& root : driveStrings_) {
            InsertPathItem(shell_.DriveName(root), item, true,
                           shell_.Icon(FolderShell::IconKind::Drive));
        }
        return;
    }
    const QString path = GetItemPath(item); // with the placeholder still there: ends with '/'
    DeleteChildren(item, false);
    // The item has no folder behind it, so it stays without children.
    if (path.isEmpty()) {
        return;
    }
    const QStringList names =
        QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDir::Name | QDir::IgnoreCase);
    const QIcon folderIcon = shell_.Icon(FolderShell::IconKind::Folder);
    for (const QString& name : names) {
        InsertPathItem(shell_.FolderName(path + name), item, true, folderIcon);
    }
}

// The expanded signal runs Populate before setExpanded returns, so the children can be searched
// right after. An item already open is not read again.
void CFolderTreeCtrl::Open(QTreeWidgetItem* item) {
    if (!item->isExpanded()) {
        item->setExpanded(true);
    }
}

void CFolderTreeCtrl::DeleteChildren(QTreeWidgetItem* item, bool withPlaceholder) {
    // Closing a folder that holds the current item moves the selection up to it.
    if (IsBelow(currentItem(), item)) {
        setCurrentItem(item);
    }
    // takeChildren hands over ownership, so the children must be deleted here; their own subtrees
    // go with them.
    qDeleteAll(item->takeChildren());
    if (withPlaceholder) {
        AddPlaceholder(item);
    }
}

QString CFolderTreeCtrl::GetItemPath(const QTreeWidgetItem* item) const {
    if (!item || item->text(0).isEmpty()) {
        return {};
    }
    return PathOf(item, {});
}

// Climbs to a root while `suffix` collects the names passed on the way. For Films under the
// desktop item, the parent is asked with "Films/" and answers "/home/u/Desktop/Films/". An item
// without children then loses the last separator, while one with children or a placeholder keeps
// it.
QString CFolderTreeCtrl::PathOf(const QTreeWidgetItem* item, const QString& suffix) const {
    if (item == myComputerItem_) {
        return {};
    }
    const QTreeWidgetItem* parent = item->parent();
    if (parent && parent == myComputerItem_) {
        const int k = parent->indexOfChild(const_cast<QTreeWidgetItem*>(item));
        // The text of a drive item is a label, so its path comes from the list by position.
        return k < driveStrings_.size() ? driveStrings_[k] + suffix : QString();
    }
    if (item == desktopItem_) {
        return desktopPath_ + u'/' + suffix;
    }
    if (!parent) {
        return {};
    }
    const QString text = item->text(0);
    QString result = PathOf(parent, text.isEmpty() ? suffix : text + u'/' + suffix);
    if (item->childCount() == 0 && !result.isEmpty()) {
        result.chop(1);
    }
    return result;
}

// An empty path selects the computer item, matching the empty path that GetItemPath gives for it.
// On failure the folders opened so far stay open.
bool CFolderTreeCtrl::SelectPath(const QString& storedPath) {
    if (!myComputerItem_) {
        return false;
    }
    Open(myComputerItem_);
    QTreeWidgetItem* current = myComputerItem_;
    const QString path = QDir::fromNativeSeparators(storedPath);
    if (!path.isEmpty()) {
        // The drive is the longest root that starts the path.
        const QString full = WithSeparator(path);
        int drive = -1;
        // Case is ignored only when no root matches exactly, as with "c:/Films" and the root
        // "C:/". Of "/" and "/media/stick/", the longer wins for "/media/stick/Films", leaving the
        // piece "Films".
        for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
            for (int k = 0; k < driveStrings_.size(); ++k) {
                if (full.startsWith(driveStrings_[k], cs) &&
                    (drive < 0 || driveStrings_[k].size() > driveStrings_[drive].size())) {
                    drive = k;
                }
            }
            if (drive >= 0) {
                break;
            }
        }
        if (drive < 0 || drive >= myComputerItem_->childCount()) {
            return false;
        }
        current = myComputerItem_->child(drive);
        Open(current);
        const QStringList pieces =
            full.mid(driveStrings_[drive].size()).split(u'/', Qt::SkipEmptyParts);
        for (const QString& piece : pieces) {
            current = FindChildByName(current, piece);
            if (!current) {
                return false;
            }
            Open(current);
        }
    }
    setCurrentItem(current);
    scrollToItem(current);
    return true;
}

QTreeWidgetItem* CFolderTreeCtrl::FindChildByName(QTreeWidgetItem* parent,
                                                  const QString& name) const {
    if (!parent) {
        return nullptr;
    }
    // Drives are compared by root, since the text shown may be a volume label.
    if (parent == myComputerItem_) {
        const QString key = WithSeparator(name);
        for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
            for (int k = 0; k < parent->childCount() && k < driveStrings_.size(); ++k) {
                if (driveStrings_[k].compare(key, cs) == 0) {
                    return parent->child(k);
                }
            }
        }
        return nullptr;
    }
    // An exact match goes first, so where "Films" and "films" both exist each is found by its own
    // name; only then is case ignored.
    for (int k = 0; k < parent->childCount(); ++k) {
        if (parent->child(k)->text(0) == name) {
            return parent->child(k);
        }
    }
    const QString key = name.toUpper();
    for (int k = 0; k < parent->childCount(); ++k) {
        if (parent->child(k)->text(0).toUpper() == key) {
            return parent->child(k);
        }
    }
    return nullptr;
}

// Placeholders count too: after InitRoots on an empty tree the result is 4, two roots with one
// placeholder each.
int CFolderTreeCtrl::ItemCount() const {
    int count = 0;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        count += 1 + CountBelow(topLevelItem(i));
    }
    return count;
}
