/*
 * Shows a StatusLine on a label in one of two forms: without an output its text as it stands, with
 * one a rich text of the file's name, size, note and a folder link. The fixed parts are measured
 * first and the name gets the width left at the time of the call, so a label that is resized later
 * needs another call.
 */
#include "ui/statusline.h"

#include "engine/base/filehelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QUrl>

#include <algorithm>

namespace {

QString Translated(const char* text) {
    return QCoreApplication::translate("CConvertDlg", text);
}

// The label has no name of its own: its text is its name, and a new text is announced as a
// change of it.
void SetTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) {
        label->setText(text);
    }
}

} // namespace

void ShowStatusLine(QLabel* label, const StatusLine& line) {
    if (line.output.isEmpty()) {
        label->setTextFormat(Qt::PlainText);
        SetTextIfChanged(label, line.text);
        label->setToolTip(QString());
        return;
    }
    const QString link = Translated(QT_TRANSLATE_NOOP("CConvertDlg", "폴더 열기"));
    const QString donePattern = Translated(QT_TRANSLATE_NOOP("CConvertDlg", "완료: %1"));
    QString size = QStringLiteral(" \u2014 %1 KB").arg(line.outputKb);
    if (!line.note.isEmpty()) {
        size += QStringLiteral("  ") + line.note;
    }
    const QFontMetrics metrics(label->font());
    // With a label 400 wide and 150 taken by the rest, the name gets 250. A label too narrow gives
    // a negative room, which counts as 0.
    const int room = label->width() - metrics.horizontalAdvance(donePattern.arg(QString()) + size +
                                                                QStringLiteral("   ") + link);
    // The name is cut before it is escaped, so the cut cannot fall inside an HTML entity.
    const QString name =
        metrics.elidedText(FileNameOfPath(line.output), Qt::ElideMiddle, std::max(room, 0));
    const QString folder = QFileInfo(line.output).absolutePath();
    label->setTextFormat(Qt::RichText);
    SetTextIfChanged(label, donePattern.arg(name.toHtmlEscaped() + size) +
                                QStringLiteral("&nbsp;&nbsp;&nbsp;<a href=\"%1\">%2</a>")
                                    .arg(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded),
                                         link.toHtmlEscaped()));
    label->setToolTip(QDir::toNativeSeparators(line.output));
}
