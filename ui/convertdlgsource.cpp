/*
 * Brings a new source into the window, either a file or a designed text. Files from the dialog,
 * the recent menu or a hand-over all pass through LoadSourceFile, which starts the load and waits
 * for its end. A text goes through TakeText, which replaces the file at once without a job. Both
 * are turned away while a job runs.
 */
#include "ui/convertdlg.h"

#include "ui_convertdlg.h"

#include "engine/base/filehelpers.h"
#include "engine/text/textclip.h"
#include "texts/settings.h"
#include "texts/stringtable.h"
#include "texts/textsettings.h"
#include "ui/croppreviewwnd.h"
#include "ui/sourcepreview.h"
#include "ui/textdlg.h"
#include "ui/windowmenus.h"
#include "widgets/prompts.h"

#include <QDir>
#include <QFileInfo>

// The converter window's source: a file (chosen, recent, handed over) or a text.

void CConvertDlg::OnChooseSource() {
    const FileRequest request{QStringLiteral("Load Movie"), lastSourceFolder_, QString(),
                              NameFiltersOf(StringText(MessageId::OpenFilter))};
    // An empty answer needs no check here, as LoadSourceFile ignores it.
    LoadSourceFile(prompts_.AskOpenFileName(this, request));
}

void CConvertDlg::ChooseText() {
    // The fields are committed first because the dialog is given the board size and frame rate
    // from the form.
    if (jobs_.Busy() || !TakeAllFields()) {
        return;
    }
    const ConvertParams& job = form_.Job();
    const QSize board(static_cast<int>(form_.BoardWidth()), static_cast<int>(form_.BoardHeight()));
    CTextDlg dialog(lastText_, board,
                    QSize(static_cast<int>(job.moduleWidth), static_cast<int>(job.moduleHeight)),
                    job.fps, this);
    if (dialog.exec() == QDialog::Accepted) {
        TakeText(dialog.Design());
    }
}

// The text becomes the source: its frames are drawn for the whole board when it is converted.
void CConvertDlg::TakeText(const TextDesign& design) {
    lastText_ = design;
    StoreTextDesign(*OpenClipvaneSettings(), design);
    const bool still = design.motion == TextMotion::Still;
    const QSize board(static_cast<int>(form_.BoardWidth()), static_cast<int>(form_.BoardHeight()));
    // This clip only serves the info line; the job controller draws its own from the design.
    const TextClip clip(design, board, form_.Job().fps, !still);
    textInfo_ = TextInfoLine(design, clip);
    source_->Stop();
    preview_->ResetPicture();
    form_.Job().sourcePath.clear();
    // The kind is set before ShowSourceKind and EnableJobControls, which both read it back from
    // the form.
    form_.SetSourceKind(still);
    jobs_.SetText(design);
    ClearResult();
    ShowSourceKind();
    EnableJobControls(true);
    WriteAllValues();
}

void CConvertDlg::LoadSourceFile(const QString& chosen) {
    if (jobs_.Busy() || chosen.isEmpty()) {
        return;
    }
    const QString path = QDir::fromNativeSeparators(QFileInfo(chosen).absoluteFilePath());
    // Drops the name and the slash before it: "C:/clips/a.mp4" has 14 characters, less 5 and 1
    // leaves "C:/clips". The absolute path guarantees that slash.
    lastSourceFolder_ = path.left(path.size() - FileNameOfPath(path).size() - 1);
    jobs_.Load(path);
    // Events are still handled during the wait, and a conversion asked for during the load is
    // waited for as well.
    jobs_.WaitUntilIdle();
}

void CConvertDlg::CancelLoad() {
    // Stop would also end a conversion, so only a load is passed on.
    if (jobs_.Loading()) {
        jobs_.Stop();
    }
}

void CConvertDlg::TakeHandedFile(const QString& path) {
    if (isMinimized()) {
        showNormal();
    }
    // The window comes forward even when a running job makes it ignore the file.
    raise();
    activateWindow();
    LoadSourceFile(path);
}

void CConvertDlg::ShowRecentSources(const QPoint& at) {
    if (!jobs_.Busy() && ui_->fileButton->isEnabled()) {
        ShowRecentSourcesMenu(this, at, recentSources_,
                              [this](const QString& path) { LoadSourceFile(path); });
    }
}

void CConvertDlg::ShowSourceKind() {
    ui_->sourceGroup->setTitle(form_.Still() ? tr("소스 그림") : tr("소스 영상 파일"));
}
