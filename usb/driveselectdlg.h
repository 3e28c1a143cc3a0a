#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;

// The drive picker of the USB write commands: the removable FAT32 drives by their roots, the
// first one chosen in advance. OK and Cancel close it without checks.
class CDriveSelectDlg : public QDialog {
    Q_OBJECT
public:
    using Lister = std::function<QStringList()>;

    // `lister` gives the roots to offer; empty: the system's removable FAT32 drives.
    explicit CDriveSelectDlg(Lister lister = {}, QWidget* parent = nullptr);

    // The root of the chosen drive; empty while none is chosen.
    const QString& SelectedDrive() const { return selectedDrive_; }
    const QStringList& OfferedRoots() const { return offered_; }
    QComboBox* DriveCombo() const { return combo_; }

private:
    QString selectedDrive_;
    QStringList offered_;
    QComboBox* combo_;
};

// Runs the picker modally; the chosen root, or empty when it was cancelled or nothing was chosen.
QString PickRemovableDrive(const CDriveSelectDlg::Lister& lister = {});
