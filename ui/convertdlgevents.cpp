#include "ui/convertdlg.h"

#include "texts/dialogsettings.h"
#include "texts/settings.h"
#include "ui/windowmenus.h"
#include "widgets/prompts.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

// The converter window's menu, keys and drops.

namespace {

// The one local file a drag or drop carries, or empty.
QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls()[0].isLocalFile()) {
        return {};
    }
    return data->urls()[0].toLocalFile();
}

} // namespace

void CConvertDlg::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        return;
    }
    const QRect window = frameGeometry();
    const QPoint at = event->globalPos();
    if (!(at.x() > window.left() && at.y() > window.top() &&
          at.x() < window.left() + window.width() && at.y() < window.top() + window.height())) {
        return;
    }
    ShowLanguageMenu(this, at, languageChoice_, [this](int choice) { ChooseLanguage(choice); });
}

void CConvertDlg::ChooseLanguage(int languageChoice) {
    if (jobs_.Busy()) {
        return;
    }
    languageChoice_ = languageChoice;
    StoreLanguageChoice(*OpenClipvaneSettings(), languageChoice);
    prompts_.ShowMessage(this, ProgramName(), tr("선택한 언어로 Clipvane을 다시 시작합니다."),
                         MessageIcon::Information);
    done(kLanguageChangedResult);
}

// Enter commits the field it is pressed in (the field handles that itself) and never closes
// the window; Escape cancels a load, asks to stop a running job and does nothing while idle.
void CConvertDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        if (jobs_.Loading()) {
            CancelLoad(); // the window stays; the load ends and the previous source comes back
        } else if (jobs_.Busy()) {
            AskToStop(false);
        }
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CConvertDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (!jobs_.Busy() && !DroppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CConvertDlg::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (jobs_.Busy() || path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // Loading waits for its job; let the drop finish first.
    QTimer::singleShot(0, this, [this, path] { LoadSourceFile(path); });
}
