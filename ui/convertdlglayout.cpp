/*
 * Makes the converter window's code-built buttons, places every control, links the tab chain and
 * switches the controls between idle and busy. MakeButtons comes first: it sets the button members
 * that SetTabOrder and EnableJobControls use without a check, and its geometry is still in dialog
 * units when PlaceControls places the window. EnableJobControls takes the idle flag from its
 * caller but the kind of source from form_, so the form must hold the new source's format before
 * the call.
 */
#include "ui/convertdlg.h"

#include "ui_convertdlg.h"

#include "ui/boardchooser.h"
#include "ui/boardviewlauncher.h"
#include "ui/dialoglayout.h"

#include <QPushButton>

#include <array>

// The window's controls placed, in tab order, and shown for idle or busy: the parts of the
// converter window that are layout only.

void CConvertDlg::MakeButtons() {
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setText(tr("취소"));
    cancelButton_->setGeometry(358, 200, 50, 15); // dialog units, placed with the others
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter could then
    // press it.
    cancelButton_->setAutoDefault(false);
    // EnableJobControls does not touch this button, so idle or busy alone never brings it into
    // view.
    cancelButton_->hide();
    // A text as the source, beside File.
    textButton_ = new QPushButton(this);
    textButton_->setObjectName(QStringLiteral("textButton"));
    textButton_->setText(tr("텍스트…"));
    textButton_->setGeometry(328, 20, 50, 14); // dialog units
    textButton_->setAutoDefault(false);
    textButton_->setAccessibleName(tr("텍스트…"));
    textButton_->setAccessibleDescription(tr("보드 크기로 그린 문구를 소스로 합니다."));
    textButton_->setToolTip(textButton_->accessibleDescription());
    // The path field is narrowed to make room: it ends at 17 + 309 = 326, two units before the
    // Text button at 328.
    ui_->sourcePathText->setGeometry(17, 20, 309, 12);
    MakeQueueButtons();
}

void CConvertDlg::PlaceControls() {
    // The size is in the same units as the geometry set in MakeButtons; Cancel, for one, ends at
    // 408 by 215, inside 451 by 230.
    PlaceTemplateControls(this, preview_, QSize(451, 230));
    ui_->infoText->setAlignment(Qt::AlignCenter);
    // The buttons' ids are BoardFormat values.
    movieFormatButtons_.addButton(ui_->qmbRadio, static_cast<int>(BoardFormat::Qmb2));
    movieFormatButtons_.addButton(ui_->qmaRadio, static_cast<int>(BoardFormat::Qma));
    movieFormatButtons_.addButton(ui_->qmdRadio, static_cast<int>(BoardFormat::Qmd));
    // Stills have a button group of their own, so checking one leaves the movie choice checked,
    // just as ConvertForm keeps one choice for each kind.
    imageFormatButtons_.addButton(ui_->qiaRadio, static_cast<int>(BoardFormat::Qia));
    imageFormatButtons_.addButton(ui_->qibRadio, static_cast<int>(BoardFormat::Qib));
    qualityButtons_.addButton(ui_->highCompressionRadio, 0);
    qualityButtons_.addButton(ui_->highQualityRadio, 1);
}

// Reading order: the source, the crop, the frame rate, the board, the format, then the
// commands; the saved boards' chooser and its buttons, the Text button, Keep board shape and
// the queue's buttons, last.
void CConvertDlg::SetTabOrder() {
    // These controls have no member here and are found by object name, so the board chooser must
    // have made them as children of this window; findChild gives null for an unknown name.
    const auto board = [this](const char* name) { return findChild<QWidget*>(name); };
    // The count must match the list: a missing entry would become a null pointer at the end, an
    // extra one does not compile.
    const std::array<QWidget*, 30> order{ui_->fileButton,
                                         ui_->cropXEdit,
                                         ui_->cropYEdit,
                                         ui_->cropWEdit,
                                         ui_->cropHEdit,
                                         ui_->fpsCombo,
                                         ui_->modulesAcrossEdit,
                                         ui_->modulesDownEdit,
                                         ui_->moduleWidthEdit,
                                         ui_->moduleHeightEdit,
                                         ui_->qmbRadio,
                                         ui_->qmaRadio,
                                         ui_->qmdRadio,
                                         ui_->qiaRadio,
                                         ui_->qibRadio,
                                         ui_->filterCheck,
                                         ui_->filterLevelEdit,
                                         ui_->convertButton,
                                         cancelButton_,
                                         ui_->usbButton,
                                         board("boardCombo"),
                                         board("boardSaveButton"),
                                         board("boardDeleteButton"),
                                         board("boardColourButton"),
                                         board("boardImportButton"),
                                         board("boardExportButton"),
                                         textButton_,
                                         ui_->keepShapeCheck,
                                         addToQueueButton_,
                                         queueButton_};
    // Qt builds the chain from pairs given in order, first to second, then second to third; 30
    // controls make 29 calls.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
}

void CConvertDlg::EnableJobControls(bool idle) {
    // The frame rate list is in this loop too, but the statement after the loop has the last word
    // on it, so that order must stay.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->fileButton, textButton_, ui_->convertButton, ui_->modulesAcrossSpin,
             ui_->modulesDownSpin, ui_->modulesAcrossEdit, ui_->modulesDownEdit, ui_->fpsCombo}) {
        w->setEnabled(idle);
    }
    // A still has no frame rate.
    ui_->fpsCombo->setEnabled(idle && !form_.Still());
    // Without a queue there is nothing to add to, even when the window is idle.
    addToQueueButton_->setEnabled(idle && queue_);
    boards_->SetEnabled(idle);
    ui_->progressBar->setVisible(!idle);
    // The board view may not exist yet, while boards_ is used unchecked and must be set before the
    // first call.
    if (boardView_) {
        boardView_->SetIdle(idle);
    }
    // The status text and crop fields are shown exactly when the progress bar is not.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->statusText, ui_->cropXEdit, ui_->cropYEdit, ui_->cropWEdit, ui_->cropHEdit}) {
        w->setVisible(idle);
    }
    // While busy both are false and both format groups vanish; while idle exactly one is true.
    const bool movie = idle && !form_.Still();
    const bool image = idle && form_.Still();
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->movieFormatGroup, ui_->qmbRadio,
                                                      ui_->qmaRadio, ui_->qmdRadio}) {
        w->setVisible(movie);
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->imageFormatGroup, ui_->qiaRadio, ui_->qibRadio,
                                         ui_->filterCheck, ui_->filterLevelEdit}) {
        w->setVisible(image);
    }
    // Hidden in both states, whatever the source.
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->qualityGroup, ui_->highCompressionRadio,
                                                      ui_->highQualityRadio}) {
        w->setVisible(false);
    }
}
