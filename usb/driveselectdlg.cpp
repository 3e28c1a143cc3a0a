#include "usb/driveselectdlg.h"

#include "usb/core/removabledrives.h"
#include "widgets/dialogfont.h"
#include "widgets/dialogunits.h"

#include <QComboBox>
#include <QPushButton>

CDriveSelectDlg::CDriveSelectDlg(Lister lister, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("이동식 드라이브(FAT32)"));
    const DialogTemplate layout(this, UsbDialogFont(), 187, 96);

    auto* ok = new QPushButton(tr("확인"), this);
    ok->setGeometry(layout.Rect(130, 7, 50, 14));
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("취소"), this);
    cancel->setGeometry(layout.Rect(130, 24, 50, 14));
    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("driveCombo"));
    // The template's height includes the drop-down part; the closed box keeps its own height.
    const QRect comboRect = layout.Rect(7, 7, 97, 69);
    combo_->setGeometry(comboRect.x(), comboRect.y(), comboRect.width(),
                        combo_->sizeHint().height());
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    offered_ = lister ? lister() : ListRemovableFat32Drives();
    for (const QString& root : offered_) {
        combo_->addItem(root);
    }
    if (!offered_.isEmpty()) {
        combo_->setCurrentIndex(0);
        selectedDrive_ = offered_.front();
    }
    connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < offered_.size()) {
            selectedDrive_ = offered_[index];
        }
    });
}

QString PickRemovableDrive(const CDriveSelectDlg::Lister& lister) {
    CDriveSelectDlg dialog(lister);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.SelectedDrive();
}
