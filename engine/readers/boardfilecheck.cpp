/*
 * Judges a board file on disk by comparing what its name promises with what its bytes hold. The
 * tests run in a fixed order, from unreadable through no board file and another format to damaged,
 * and the first that applies gives the verdict. A damaged file of another format is therefore
 * reported as OtherFormat, not Damaged.
 */
#include "engine/readers/boardfilecheck.h"

#include "engine/board/formattable.h"
#include "engine/readers/boardfilereader.h"

namespace {

BoardFileCheck Refused(BoardFileVerdict verdict, QString detail, QString problem,
                       QString heldName = {}) {
    return BoardFileCheck{Outcome::Failure(std::move(detail)), verdict, std::move(problem),
                          std::move(heldName)};
}

} // namespace

BoardFileCheck CheckBoardFileAt(const QString& path) {
    const BoardFormatInfo* named = FormatOfExtension(path);
    BoardFileBytes file;
    if (!file.Open(path)) {
        return Refused(BoardFileVerdict::Unreadable,
                       QStringLiteral("cannot read %1: %2").arg(path, file.ErrorString()),
                       file.ErrorString());
    }
    const BoardFileReport report = InspectBoardFile(file.Bytes());
    const BoardFormatInfo* held = FindBoardFormat(file.Bytes());
    // value(0) gives an empty text when the report lists no problems, so a sound file needs no
    // separate case.
    const QString first = report.problems.value(0);
    if (held == nullptr) {
        // The reader's line says "not a board file: it begins with ..." or "the file is empty".
        const QString why = first.section(QStringLiteral("not a board file: "), -1);
        return Refused(BoardFileVerdict::NotBoardFile,
                       QStringLiteral("%1 is not a board file: %2").arg(path, why), why);
    }
    // Extensions are compared rather than formats, so formats sharing an extension would pass for
    // one another here.
    if (named == nullptr || QLatin1String(named->extension) != QLatin1String(held->extension)) {
        const QString heldName = QString::fromLatin1(held->name);
        const QString namedName = named ? QString::fromLatin1(named->name) : QString();
        const QString problem =
            named ? QStringLiteral("it holds a %1 file (%2), not %3")
                        .arg(heldName, QString::fromLatin1(held->magic, 4), namedName)
                  : QStringLiteral("it holds a %1 file (%2) under a name without %3")
                        .arg(heldName, QString::fromLatin1(held->magic, 4),
                             QString::fromLatin1(held->extension));
        return Refused(BoardFileVerdict::OtherFormat,
                       QStringLiteral("%1 is not what its name says: %2").arg(path, problem),
                       problem, heldName);
    }
    if (!report.Sound()) {
        QString detail = QStringLiteral("%1 is damaged: %2").arg(path, first);
        // Only the first problem is spelled out; with three problems the detail ends in "(and 2
        // more problems)".
        if (report.problems.size() > 1) {
            detail += QStringLiteral(" (and %1 more problems)").arg(report.problems.size() - 1);
        }
        return Refused(BoardFileVerdict::Damaged, detail, first);
    }
    return BoardFileCheck{Outcome::Success(), BoardFileVerdict::Sound, {}, {}};
}
