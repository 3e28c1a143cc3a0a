/*
 * Builds the texts of the USB writer's results. A UsbMessage pairs an English detail with the
 * operator's text, which comes from the translator or the string table; the functions that return
 * a QString give the operator's text alone. They keep no state and do no I/O, so the caller must
 * pick the message that fits the state of the drive. The Korean source strings, closing tabs
 * included, are the translation keys: after an edit, existing translations no longer match.
 */
#include "usb/core/usbmessages.h"

#include "engine/readers/boardfilecheck.h"
#include "texts/stringtable.h"
#include "usb/core/usbitem.h"
#include "usb/core/usblayout.h"

#include <QCoreApplication>

namespace {

// The context must be the one named in QT_TRANSLATE_NOOP, or the lookup finds nothing and gives
// back the source text. The macro stays at each literal because the extraction tool cannot see a
// string passed through a variable.
QString Tr(const char* text) {
    return QCoreApplication::translate("UsbWriter", text);
}

} // namespace

UsbMessage MissingFileMessage(const QString& path) {
    return {QStringLiteral("no file %1").arg(path),
            QStringLiteral("%1 %2").arg(path, StringText(MessageId::FileMissing))};
}

UsbMessage CannotCreateMessage(const QString& path, const QString& reason) {
    // One arg() call with both values fills the markers in a single pass, so a "%2" inside the
    // path is not taken for the place of the reason.
    return {
        QStringLiteral("cannot create %1: %2").arg(path, reason),
        Tr(QT_TRANSLATE_NOOP("UsbWriter", "파일을 만들 수 없습니다: %1 (%2)\t")).arg(path, reason)};
}

UsbMessage CannotReadMessage(const QString& path, const QString& reason) {
    return {
        QStringLiteral("cannot read %1: %2").arg(path, reason),
        Tr(QT_TRANSLATE_NOOP("UsbWriter", "파일을 읽을 수 없습니다: %1 (%2)\t")).arg(path, reason)};
}

UsbMessage CannotWriteMessage(const QString& path, const QString& reason) {
    return {
        QStringLiteral("cannot write %1: %2").arg(path, reason),
        Tr(QT_TRANSLATE_NOOP("UsbWriter", "파일을 쓸 수 없습니다: %1 (%2)\t")).arg(path, reason)};
}

// `copied` is the size found on reading back and `expected` the number of bytes written, both as
// FinishStaged passes them.
UsbMessage ShortCopyMessage(const QString& path, qint64 copied, qint64 expected) {
    return {QStringLiteral("the copy %1 reads back %2 of its %3 bytes")
                .arg(path)
                .arg(copied)
                .arg(expected),
            Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                 "파일이 끝까지 복사되지 않았습니다: %1 (%2 / %3 바이트)\t"))
                .arg(path)
                .arg(copied)
                .arg(expected)};
}

UsbMessage CannotMakeFolderMessage(const QString& path, const QString& reason) {
    return {
        QStringLiteral("cannot make the folder %1: %2").arg(path, reason),
        Tr(QT_TRANSLATE_NOOP("UsbWriter", "폴더를 만들 수 없습니다: %1 (%2)\t")).arg(path, reason)};
}

// StickStage passes the final path here although the flushed file still has its temporary name, so
// the operator sees a name he knows.
UsbMessage CannotSyncMessage(const QString& path, const QString& reason) {
    return {QStringLiteral("cannot flush %1 to the drive: %2").arg(path, reason),
            Tr(QT_TRANSLATE_NOOP("UsbWriter", "USB 드라이브에 기록을 마칠 수 없습니다: %1 (%2)\t"))
                .arg(path, reason)};
}

UsbMessage CannotMoveMessage(const QString& from, const QString& to, const QString& reason) {
    return {QStringLiteral("cannot rename %1 to %2: %3").arg(from, to, reason),
            Tr(QT_TRANSLATE_NOOP("UsbWriter", "파일 이름을 바꿀 수 없습니다: %1 → %2 (%3)\t"))
                .arg(from, to, reason)};
}

UsbMessage CannotRemoveMessage(const QString& path, const QString& reason) {
    return {
        QStringLiteral("cannot remove %1: %2").arg(path, reason),
        Tr(QT_TRANSLATE_NOOP("UsbWriter", "파일을 지울 수 없습니다: %1 (%2)\t")).arg(path, reason)};
}

// The particle is written in both forms, as the right one depends on the last sound of a path
// known only at run time.
UsbMessage EarlierFileAsideMessage(const QString& path, const QString& asidePath) {
    return {QStringLiteral("the earlier %1 is at %2").arg(path, asidePath),
            Tr(QT_TRANSLATE_NOOP("UsbWriter", "이전 파일 %1 은(는) 지금 %2 에 있습니다.\t"))
                .arg(path, asidePath)};
}

// Fits only a journal that settles back. The root is put into the command so that it can be typed
// as shown; a translation has to keep the command and its marker.
UsbMessage NextRunRestoresMessage(const QString& root) {
    return {
        QStringLiteral(
            "the next write to the drive or clipvane-cli usb repair %1 restores its earlier state")
            .arg(root),
        Tr(QT_TRANSLATE_NOOP("UsbWriter",
                             "이 드라이브에 다음에 쓸 때, 또는 clipvane-cli usb repair %1 이(가) "
                             "드라이브를 이전 상태로 되돌립니다.\t"))
            .arg(root)};
}

// Fits only when every copy is in place, since the journal then settles forward; in any other
// state NextRunRestoresMessage is the true one.
UsbMessage NextRunFinishesMessage(const QString& root) {
    return {
        QStringLiteral("every new file is in place; the next write to the drive or clipvane-cli "
                       "usb repair %1 finishes the write")
            .arg(root),
        Tr(QT_TRANSLATE_NOOP("UsbWriter",
                             "새 파일은 모두 제자리에 있습니다. 이 드라이브에 다음에 쓸 때, 또는 "
                             "clipvane-cli usb repair %1 이(가) 쓰기를 마무리합니다.\t"))
            .arg(root)};
}

// "Them" points at files named earlier, so this has to follow at least one message that names a
// file, as it does in Discard and PlaceAll.
UsbMessage NextRunRemovesMessage(const QString& root) {
    return {
        QStringLiteral("the next write to the drive or clipvane-cli usb repair %1 removes them")
            .arg(root),
        Tr(QT_TRANSLATE_NOOP("UsbWriter",
                             "이 드라이브에 다음에 쓸 때, 또는 clipvane-cli usb repair %1 이(가) "
                             "그 파일을 지웁니다.\t"))
            .arg(root)};
}

// Tells which of two complete states the drive is in: the new files here, the earlier ones in
// RepairTakenBackMessage.
QString RepairFinishedMessage() {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                "끝나지 않은 쓰기를 마무리했습니다. 드라이브에는 새 파일이 "
                                "있습니다.\t"));
}

QString RepairTakenBackMessage() {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                "끝나지 않은 쓰기를 되돌렸습니다. 드라이브에는 이전 파일이 "
                                "있습니다.\t"));
}

QString RepairRemovedMessage(int count) {
    // Calls translate() directly because Tr passes no count; the count fills %n and selects the
    // plural form of the translation.
    return QCoreApplication::translate("UsbWriter", "남아 있던 임시 파일 %n개를 지웠습니다.\t",
                                       nullptr, count);
}

QString NothingToRepairMessage() {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "고칠 것이 없습니다. 끝나지 않은 쓰기가 없습니다.\t"));
}

// Here the conversion itself cannot run, so renaming the file would not help;
// NameNotInCodePageMessage is for a name that does not fit the page.
UsbMessage CodePageUnavailableMessage(const QString& codePageName, const QString& reason) {
    return {QStringLiteral("cannot convert names to the board's code page %1: %2")
                .arg(codePageName, reason),
            Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                 "전광판의 문자 코드(%1)로 바꾸는 기능을 쓸 수 없습니다: %2\t"))
                .arg(codePageName, reason)};
}

// FinishStaged gives this only after the lengths agreed, so it means changed content and not a
// short copy.
UsbMessage CopyDiffersMessage(const QString& path) {
    return {
        QStringLiteral("the copy %1 reads back other bytes than were written").arg(path),
        Tr(QT_TRANSLATE_NOOP("UsbWriter", "다시 읽은 복사본이 원본과 다릅니다: %1\t")).arg(path)};
}

UsbMessage NoDriveFolderMessage(const QString& root) {
    return {QStringLiteral("no drive folder %1").arg(root),
            Tr(QT_TRANSLATE_NOOP("UsbWriter", "USB 드라이브의 폴더가 없습니다: %1\t")).arg(root)};
}

UsbMessage NotARegularFileMessage(const QString& path) {
    return {QStringLiteral("not a regular file: %1").arg(path),
            Tr(QT_TRANSLATE_NOOP("UsbWriter", "일반 파일이 아닙니다: %1\t")).arg(path)};
}

UsbMessage SameNameTwiceMessage(const QString& first, const QString& second) {
    return {QStringLiteral("%1 and %2 get one name on the drive, which compares names without case")
                .arg(first, second),
            Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                 "두 파일이 USB 드라이브에서 같은 이름이 됩니다 (대소문자는 "
                                 "구별되지 않습니다): %1, %2\t"))
                .arg(first, second)};
}

UsbMessage OverwritesItselfMessage(const QString& path) {
    return {QStringLiteral("%1 is the drive's own file that it would be copied over").arg(path),
            Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                 "USB 드라이브에 있는 이 파일은 자기 자신 위에 복사됩니다: %1\t"))
                .arg(path)};
}

// Exact byte counts keep a shortfall of a few bytes visible, which the rounding in FormatTotalSize
// would hide.
UsbMessage NotEnoughSpaceMessage(const QString& root, qint64 needed, qint64 available) {
    return {QStringLiteral("not enough free space on %1: %2 bytes needed, %3 available")
                .arg(root)
                .arg(needed)
                .arg(available),
            Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                 "USB 드라이브의 빈 공간이 모자랍니다: %1 (필요 %2 바이트, 남은 "
                                 "공간 %3 바이트)\t"))
                .arg(root)
                .arg(needed)
                .arg(available)};
}

// Another extension does not lift the refusal, because ReservedOnWindows looks only at the text
// before the first dot.
UsbMessage ReservedNameMessage(const QString& path) {
    return {QStringLiteral("the name of %1 is one that Windows reserves for a device").arg(path),
            Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                 "Windows가 장치 이름으로 예약한 파일 이름이라 USB 드라이브에 쓸 "
                                 "수 없습니다: %1\t"))
                .arg(path)};
}

QString NandLimitNote() {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                "(nand1 폴더에 이미 있는 파일은 합계에 넣지 않았습니다.)\t"));
}

QString OlderFilesMessage(int count, const QString& folderName) {
    // translate() fills %n and leaves %1 in the text for the arg() that follows.
    return QCoreApplication::translate("UsbWriter",
                                       "%1 폴더에 시나리오에 없는 이전 파일이 %n개 있습니다.\t",
                                       nullptr, count)
        .arg(folderName);
}

// Promises that the drive can be pulled out, so it holds only after the flushes and the commit
// have succeeded.
QString StickCanBeRemovedMessage() {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                "모든 파일이 USB 드라이브에 기록되었습니다. 이제 드라이브를 빼도 "
                                "됩니다.\t"));
}

QString WrittenToFolderMessage(const QString& folder) {
    return StringText(MessageId::UsbWrittenToFolder).arg(folder);
}

QString EjectButtonText() {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "꺼내기"));
}

QString EjectedMessage() {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "USB 드라이브를 꺼냈습니다. 이제 빼도 됩니다.\t"));
}

// Puts the same reason into both texts. When the reason has an operator's text of its own, the
// overload that takes a UsbMessage keeps the two apart.
UsbMessage CannotEjectMessage(const QString& reason) {
    return {
        QStringLiteral("cannot eject the drive: %1").arg(reason),
        Tr(QT_TRANSLATE_NOOP("UsbWriter", "USB 드라이브를 꺼낼 수 없습니다: %1\t")).arg(reason)};
}

// The Korean sentence names the code page before the path. The markers go by number, so the
// arguments keep the order of the English text.
UsbMessage NameNotInCodePageMessage(const QString& path, const QString& codePageName) {
    return {QStringLiteral("the name of %1 cannot be written in the board's code page %2")
                .arg(path, codePageName),
            Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                 "파일 이름을 전광판의 문자 코드(%2)로 쓸 수 없습니다: %1\t"))
                .arg(path, codePageName)};
}

UsbMessage NameNotForFatMessage(const QString& path) {
    return {
        QStringLiteral("the name of %1 holds a character that the drive does not take").arg(path),
        Tr(QT_TRANSLATE_NOOP("UsbWriter",
                             "파일 이름에 USB 드라이브가 허용하지 않는 문자가 있습니다: %1\t"))
            .arg(path)};
}

// The 259 is typed into both texts, so a change of kMaxBoardPathLength has to be made here and in
// the translations too.
UsbMessage BoardPathTooLongMessage(const QString& path) {
    return {
        QStringLiteral("the board path of %1 is longer than 259 characters").arg(path),
        Tr(QT_TRANSLATE_NOOP("UsbWriter", "파일 이름이 너무 깁니다 (전광판 경로 259자 초과): %1\t"))
            .arg(path)};
}

UsbMessage NotMountedByDiskServiceMessage(const QString& mountPoint) {
    return {QStringLiteral("no file system of the disk service is mounted at %1").arg(mountPoint),
            Tr(QT_TRANSLATE_NOOP("UsbWriter", "디스크 서비스가 마운트한 드라이브가 아닙니다: %1"))
                .arg(mountPoint)};
}

// Progress counts every byte twice, so both figures are halved. For one file of 4 MiB the total is
// 8 MiB: when the copy is written it reads 2.0MB of 4.0MB, and the read-back brings it to 4.0MB.
QString UsbProgressText(const UsbWriteProgress& progress) {
    // PlaceAll clears the file name before this stage, so the text must not use it.
    if (progress.stage == UsbWriteProgress::Stage::Finishing) {
        return StringText(MessageId::UsbMakingSafe);
    }
    // Each byte is written and read back: the figures are those of the files.
    return StringText(progress.stage == UsbWriteProgress::Stage::Copying ? MessageId::UsbCopying
                                                                         : MessageId::UsbVerifying)
        .arg(progress.fileName, QString::number(progress.file), QString::number(progress.files),
             FormatTotalSize(progress.bytesDone / 2), FormatTotalSize(progress.bytesTotal / 2));
}

// The English detail goes into the detail and the operator's text into the text, so the two
// languages do not mix.
UsbMessage CannotEjectMessage(const UsbMessage& reason) {
    return {QStringLiteral("cannot eject the drive: %1").arg(reason.detail),
            CannotEjectMessage(reason.text).text};
}

UsbMessage NoFilesListedMessage() {
    return {QStringLiteral("no files listed"), StringText(MessageId::NoFilesListed)};
}

// The sum covers the selection alone, so the note about files already in nand1 is joined to the
// operator's text; the exact total appears only in the detail.
UsbMessage NandLimitMessage(qint64 total) {
    return {QStringLiteral("the files add up to %1 bytes, more than the %2 the board takes (files "
                           "already in nand1 are not counted)")
                .arg(total)
                .arg(kNandSizeLimit),
            StringText(MessageId::BoardCapacityExceeded) + NandLimitNote()};
}

// True only before the journal is written, which is why PlaceAll checks for a stop ahead of
// WriteJournal and not after it.
UsbMessage WriteCancelledMessage() {
    return {QStringLiteral("the write was cancelled before its commit: the drive is as it was"),
            StringText(MessageId::UsbWriteCancelled)};
}

UsbMessage RefusedContentMessage(const QString& path, const BoardFileCheck& check) {
    // There is no default label, so a compiler that warns about unhandled enum values points here
    // when a verdict is added.
    switch (check.verdict) {
    case BoardFileVerdict::Sound:
        break;
    // Nothing could be judged about the content, so this shares the text of any other read error.
    case BoardFileVerdict::Unreadable:
        return CannotReadMessage(path, check.problem);
    case BoardFileVerdict::NotBoardFile:
        return {check.outcome.detail,
                StringText(MessageId::UsbNotBoardFile).arg(path, check.problem)};
    case BoardFileVerdict::OtherFormat:
        return {check.outcome.detail,
                StringText(MessageId::UsbFileMislabelled).arg(path, check.heldName)};
    case BoardFileVerdict::Damaged:
        return {check.outcome.detail,
                StringText(MessageId::UsbFileDamaged).arg(path, check.problem)};
    }
    // Reached for a sound file, whose message is empty; a caller should ask only after a refusal.
    return {};
}
