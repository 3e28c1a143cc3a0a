/*
 * Asks the operator through modal Qt dialogs and turns each outcome into a plain value, with an
 * empty string or list standing for a cancel. The single-file Open and the Save dialogs share one
 * helper. Saving loops around it: the chosen name becomes the final name, the existing files it
 * would replace are collected, and a Yes/No question decides between returning the name and
 * showing the dialog again. A caller that gets a name back therefore needs no overwrite question
 * of its own.
 */
#include "widgets/prompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    }
    // Reached only by a value outside the enumerators; the box then has no icon.
    return QMessageBox::NoIcon;
}

QString RunFileDialog(QWidget* owner, const FileRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(owner, request.title, request.folder);
    dialog.setAcceptMode(mode);
    // The overwrite question is asked for the final name, with what is written beside it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, mode == QFileDialog::AcceptSave);
    // Accepts a name that does not exist yet, which a save needs; an Open through here can return
    // such a name too.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.nameFilters);
    // Guards first(), which must not be called on an empty list.
    if (!request.nameFilters.isEmpty()) {
        dialog.selectNameFilter(request.nameFilters.first());
    }
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

} // namespace

void WidgetPrompts::ShowMessage(QWidget* owner, const QString& caption, const QString& text,
                                MessageIcon icon) {
    QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::Ok, owner);
    box.exec();
}

bool WidgetPrompts::ShowMessageWithAction(QWidget* owner, const QString& caption,
                                          const QString& text, MessageIcon icon,
                                          const QString& action) {
    QMessageBox box(BoxIcon(icon), caption, text, QMessageBox::Ok, owner);
    QPushButton* actionButton = box.addButton(action, QMessageBox::ActionRole);
    // Enter presses OK, so the extra action runs only when it is picked deliberately.
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    // An added button has no standard button code, so the press is recognised by comparing
    // pointers.
    return box.clickedButton() == actionButton;
}

QString WidgetPrompts::AskOpenFileName(QWidget* owner, const FileRequest& request) {
    return RunFileDialog(owner, request, QFileDialog::AcceptOpen);
}

QStringList WidgetPrompts::AskOpenFileNames(QWidget* owner, const FileRequest& request) {
    QFileDialog dialog(owner, request.title, request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(request.nameFilters);
    if (!request.nameFilters.isEmpty()) {
        dialog.selectNameFilter(request.nameFilters.first());
    }
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}

// The final name is tested first, then its companions. A file listed twice is reported once: with
// a.bmp as the final name and a.bmp and a.jpg beside it, both existing, the result is a.bmp,
// a.jpg.
QStringList FilesASaveReplaces(const FileRequest& request, const QString& finalName) {
    QStringList files{finalName};
    if (request.alsoWritten) {
        files += request.alsoWritten(finalName);
    }
    QStringList existing;
    for (const QString& file : files) {
        if (QFileInfo::exists(file) && !existing.contains(file)) {
            existing << file;
        }
    }
    return existing;
}

// Asks again with the final name in the dialog when it is not the chosen one with an extension
// added, and before replacing anything; No goes back to the dialog.
QString WidgetPrompts::AskSaveFileName(QWidget* owner, const FileRequest& request) {
    // A copy, so that each round can reopen at the last final name while the caller's request
    // stays as it was.
    FileRequest shown = request;
    for (;;) {
        const QString chosen = RunFileDialog(owner, shown, QFileDialog::AcceptSave);
        if (chosen.isEmpty()) {
            return {};
        }
        const QString finalName = request.finalName ? request.finalName(chosen) : chosen;
        shown.folder = QFileInfo(finalName).absolutePath();
        shown.fileName = QFileInfo(finalName).fileName();
        // Compares whole paths: "/d/a" becoming "/d/a.bmp" passes, as does an unchanged name,
        // while "/d/a.txt" becoming "/d/a.bmp" reopens the dialog with a.bmp filled in. Accepting
        // that name ends the loop only if finalName leaves its own result unchanged.
        if (!finalName.startsWith(chosen)) {
            continue; // renamed: the operator sees the name before anything is written
        }
        const QStringList replaced = FilesASaveReplaces(request, finalName);
        if (replaced.isEmpty()) {
            return finalName;
        }
        QStringList names;
        for (const QString& file : replaced) {
            names << QFileInfo(file).fileName();
        }
        const QString text =
            names.size() == 1
                ? QCoreApplication::translate("Prompts",
                                              "%1 파일이 이미 있습니다.\n바꾸시겠습니까?")
                      .arg(names[0])
                : QCoreApplication::translate("Prompts", "다음 파일이 이미 있습니다.\n\n%1\n\n모두 "
                                                         "바꾸시겠습니까?")
                      .arg(names.join(u'\n'));
        // Anything but Yes starts another round, with the folder and name already set above.
        if (AskYesNo(owner, request.title, text)) {
            return finalName;
        }
    }
}

QString WidgetPrompts::AskFolder(QWidget* owner, const FileRequest& request) {
    QFileDialog dialog(owner, request.title, request.folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().first();
}

// Reads the parts in pairs. "Images|*.bmp; *.jpg||" splits into "Images", "*.bmp; *.jpg" and two
// empty parts, giving "Images (*.bmp *.jpg)"; the empty description at index 2 ends the loop. A
// last description without patterns is dropped.
QStringList NameFiltersOf(const QString& filterString) {
    const QStringList parts = filterString.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        if (description.isEmpty()) {
            break; // the "||" that ends the list
        }
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
        }
        // Patterns of blanks alone pass the split and become empty only after trimming.
        patterns.removeAll(QString());
        filters << description + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

QString WidgetPrompts::AskText(QWidget* owner, const QString& caption, const QString& label,
                               const QString& text) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(owner, caption, label, QLineEdit::Normal, text, &ok);
    // Confirming an empty line gives the same result as cancelling, so callers cannot tell the two
    // apart.
    return ok ? answer : QString();
}

bool WidgetPrompts::AskYesNo(QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    owner);
    box.setDefaultButton(QMessageBox::No);
    // Closing the box without an answer counts as No.
    return box.exec() == QMessageBox::Yes;
}
