#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class Prompts;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

// The drive picker of the USB write commands: the removable FAT32 drives by their roots, the
// first one chosen in advance. With none, the list says so and OK is disabled. The list is asked
// again every second while the picker is open, so a stick plugged in meanwhile appears, and at
// once by Refresh. "Write to a folder…" asks for a folder instead (a stick's folder mounted
// elsewhere, or a folder to copy later) and closes the picker with it chosen.
class CDriveSelectDlg : public QDialog {
    Q_OBJECT
public:
    using Lister = std::function<QStringList()>;
    static constexpr int kRelistIntervalMs = 1000;

    // `lister` gives the roots to offer; empty: the system's removable FAT32 drives. `prompts`
    // asks for the folder; nullptr: no "Write to a folder…".
    explicit CDriveSelectDlg(Lister lister = {}, QWidget* parent = nullptr,
                             Prompts* prompts = nullptr);

    // The root of the chosen drive; empty while none is chosen.
    const QString& SelectedDrive() const { return selectedDrive_; }
    const QStringList& OfferedRoots() const { return offered_; }
    QComboBox* DriveCombo() const { return combo_; }
    QPushButton* OkButton() const { return ok_; }
    // Shown below the list while no drive is offered.
    QLabel* NoDriveLabel() const { return noDrive_; }
    QPushButton* RefreshButton() const { return refresh_; }
    QPushButton* FolderButton() const { return folder_; }

private:
    // Lists the drives again; the chosen one stays chosen while it is offered.
    void Relist();
    void OnWriteToFolder();

    Lister lister_;
    Prompts* prompts_;
    QString selectedDrive_;
    QStringList offered_;
    QComboBox* combo_;
    QPushButton* ok_;
    QPushButton* refresh_;
    QPushButton* folder_;
    QLabel* noDrive_;
    QTimer* relist_;
};

// Runs the picker modally; the chosen root (or folder, ending with a separator), or empty when it
// was cancelled or nothing was chosen.
QString PickRemovableDrive(const CDriveSelectDlg::Lister& lister = {}, Prompts* prompts = nullptr,
                           QWidget* parent = nullptr);
