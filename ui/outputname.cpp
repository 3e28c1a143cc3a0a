/*
 * Gives a board file's name the extension its format calls for.
 */
#include "ui/outputname.h"

#include "engine/board/formattable.h"

#include <QFileInfo>

QString OutputNameFor(const QString& chosen, BoardFormat format) {
    const QString extension = QString::fromLatin1(InfoOf(format).extension);
    if (chosen.endsWith(extension, Qt::CaseInsensitive)) {
        return chosen;
    }
    if (const BoardFormatInfo* other = FormatOfExtension(chosen)) {
        return chosen.left(chosen.size() - qsizetype(qstrlen(other->extension))) + extension;
    }
    // Any suffix counts here, so a name such as "plan.v2" stays as chosen.
    return QFileInfo(chosen).suffix().isEmpty() ? chosen + extension : chosen;
}
