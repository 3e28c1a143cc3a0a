/*
 * Lets the operator choose a removable drive from a list that renews itself on a timer, or a
 * folder instead. Relist keeps the box, the no-drive label and the OK button in step with the
 * lister's answer. The choice is held in selectedDrive_, which the box, Relist and the folder
 * button all set, and PickRemovableDrive reads it once the dialog is accepted.
 */
#include "usb/driveselectdlg.h"

#include "engine/base/filehelpers.h"
#include "usb/core/removabledrives.h"
#include "widgets/dialogfont.h"
#include "widgets/dialogunits.h"
#include "widgets/prompts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

CDriveSelectDlg::CDriveSelectDlg(Lister lister, QWidget* parent, Prompts* prompts)
    : QDialog(parent), lister_(std::move(lister)), prompts_(prompts) {
    // Relist calls the lister without testing it, so an empty one is replaced here.
    if (!lister_) {
        lister_ = [] { return ListRemovableFat32Drives(); };
    }
    setWindowTitle(tr("이동식 드라이브(FAT32)"));
    const DialogTemplate layout(this, UsbDialogFont(), 187, 96);

    ok_ = new QPushButton(tr("확인"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setGeometry(layout.Rect(130, 7, 50, 14));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(tr("취소"), this);
    cancel->setGeometry(layout.Rect(130, 24, 50, 14));
    refresh_ = new QPushButton(tr("새로 고침"), this);
    refresh_->setObjectName(QStringLiteral("refreshButton"));
    refresh_->setGeometry(layout.Rect(130, 41, 50, 14));
    folder_ = new QPushButton(tr("폴더에 쓰기…"), this);
    folder_->setObjectName(QStringLiteral("folderButton"));
    folder_->setGeometry(layout.Rect(7, 75, 116, 14));
    // OnWriteToFolder uses prompts_ without a null test; hiding the button keeps it from being
    // clicked when there are none.
    folder_->setVisible(prompts_ != nullptr);
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("driveCombo"));
    // The template's height includes the drop-down part; the closed box keeps its own height.
    const QRect comboRect = layout.Rect(7, 7, 97, 69);
    combo_->setGeometry(comboRect.x(), comboRect.y(), comboRect.width(),
                        combo_->sizeHint().height());
    // Where the list would drop down: the word that there is no drive.
    noDrive_ = new QLabel(tr("FAT32 이동식 드라이브가 없습니다"), this);
    noDrive_->setObjectName(QStringLiteral("noDriveLabel"));
    noDrive_->setWordWrap(true);
    noDrive_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    noDrive_->setGeometry(layout.Rect(7, 24, 116, 40));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(refresh_, &QPushButton::clicked, this, &CDriveSelectDlg::Relist);
    connect(folder_, &QPushButton::clicked, this, &CDriveSelectDlg::OnWriteToFolder);
    connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when the box has no current item, and the last choice is then kept.
        if (index >= 0 && index < offered_.size()) {
            selectedDrive_ = offered_[index];
        }
    });

    // Must follow the creation of the box, the label and the OK button, which it updates; it also
    // fills the list before the dialog is first shown.
    Relist();
    relist_ = new QTimer(this);
    relist_->setInterval(kRelistIntervalMs);
    connect(relist_, &QTimer::timeout, this, &CDriveSelectDlg::Relist);
    relist_->start();
}

void CDriveSelectDlg::Relist() {
    const QStringList roots = lister_();
    // An unchanged list is left alone so that a timer tick does not rebuild the box under the
    // operator's hand. An empty list goes on even when unchanged, or the first call on a machine
    // without drives would leave OK enabled.
    if (roots == offered_ && !roots.isEmpty()) {
        return;
    }
    offered_ = roots;
    // Adding items to an empty box makes the first one current. Without the blocker that signal
    // would overwrite selectedDrive_ before the lookup below.
    const QSignalBlocker quiet(combo_);
    combo_->clear();
    combo_->addItems(offered_);
    const qsizetype kept = offered_.indexOf(selectedDrive_);
    if (offered_.isEmpty()) {
        selectedDrive_.clear();
        combo_->setCurrentIndex(-1);
    } else {
        // With E:/ selected and D:/ and E:/ offered, the index is 1. On the first call nothing is
        // selected yet, so the first drive is taken.
        const int index = kept >= 0 ? static_cast<int>(kept) : 0;
        combo_->setCurrentIndex(index);
        selectedDrive_ = offered_[index];
    }
    combo_->setEnabled(!offered_.isEmpty());
    noDrive_->setVisible(offered_.isEmpty());
    ok_->setEnabled(!offered_.isEmpty());
}

void CDriveSelectDlg::OnWriteToFolder() {
    FileRequest request;
    request.title = tr("쓸 폴더");
    QString folder = prompts_->AskFolder(this, request);
    // An empty answer leaves the dialog open with its drive choice unchanged.
    if (folder.isEmpty()) {
        return;
    }
    if (!IsPathSeparator(folder.back())) {
        folder += u'/';
    }
    // Stopped before the folder is stored: the folder is not among the offered drives, so a later
    // Relist could replace it with a drive or clear it.
    relist_->stop();
    selectedDrive_ = folder;
    accept();
}

// Runs the dialog modally and gives an empty string when it is cancelled. A chosen folder comes
// back in the same way as a drive, ending with a separator.
QString PickRemovableDrive(const CDriveSelectDlg::Lister& lister, Prompts* prompts,
                           QWidget* parent) {
    CDriveSelectDlg dialog(lister, parent, prompts);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.SelectedDrive();
}
