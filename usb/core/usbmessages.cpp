#include "usb/core/usbmessages.h"

#include "texts/stringtable.h"
#include "usb/core/usbitem.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("UsbWriter", text);
}

} // namespace

QString MissingFileMessage(const QString& path) {
    return QStringLiteral("%1 %2").arg(path, StringText(MessageId::FileMissing));
}

QString CannotCreateMessage(const QString& path, const QString& reason) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "파일을 만들 수 없습니다: %1 (%2)\t"))
        .arg(path, reason);
}

QString CannotReadMessage(const QString& path, const QString& reason) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "파일을 읽을 수 없습니다: %1 (%2)\t"))
        .arg(path, reason);
}

QString CannotWriteMessage(const QString& path, const QString& reason) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "파일을 쓸 수 없습니다: %1 (%2)\t")).arg(path, reason);
}

QString ShortCopyMessage(const QString& path, qint64 copied, qint64 expected) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                "파일이 끝까지 복사되지 않았습니다: %1 (%2 / %3 바이트)\t"))
        .arg(path)
        .arg(copied)
        .arg(expected);
}

QString CannotMakeFolderMessage(const QString& path, const QString& reason) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "폴더를 만들 수 없습니다: %1 (%2)\t"))
        .arg(path, reason);
}

QString CannotRenameMessage(const QString& path, const QString& reason) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "파일을 제자리에 놓을 수 없습니다: %1 (%2)\t"))
        .arg(path, reason);
}

QString CannotSyncMessage(const QString& path, const QString& reason) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "USB 드라이브에 기록을 마칠 수 없습니다: %1 (%2)\t"))
        .arg(path, reason);
}

QString CannotMoveMessage(const QString& from, const QString& to, const QString& reason) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "파일 이름을 바꿀 수 없습니다: %1 → %2 (%3)\t"))
        .arg(from, to, reason);
}

QString CannotRemoveMessage(const QString& path, const QString& reason) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "파일을 지울 수 없습니다: %1 (%2)\t"))
        .arg(path, reason);
}

QString EarlierFileAsideMessage(const QString& path, const QString& asidePath) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "이전 파일 %1 은(는) 지금 %2 에 있습니다.\t"))
        .arg(path, asidePath);
}

QString NextRunRestoresMessage(const QString& root) {
    return Tr(QT_TRANSLATE_NOOP(
                  "UsbWriter", "이 드라이브에 다음에 쓸 때, 또는 clipvane-cli usb repair %1 이(가) "
                               "드라이브를 이전 상태로 되돌립니다.\t"))
        .arg(root);
}

QString NextRunFinishesMessage(const QString& root) {
    return Tr(QT_TRANSLATE_NOOP(
                  "UsbWriter", "새 파일은 모두 제자리에 있습니다. 이 드라이브에 다음에 쓸 때, 또는 "
                               "clipvane-cli usb repair %1 이(가) 쓰기를 마무리합니다.\t"))
        .arg(root);
}

QString NextRunRemovesMessage(const QString& root) {
    return Tr(QT_TRANSLATE_NOOP(
                  "UsbWriter", "이 드라이브에 다음에 쓸 때, 또는 clipvane-cli usb repair %1 이(가) "
                               "그 파일을 지웁니다.\t"))
        .arg(root);
}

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
    return QCoreApplication::translate("UsbWriter", "남아 있던 임시 파일 %n개를 지웠습니다.\t",
                                       nullptr, count);
}

QString NothingToRepairMessage() {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "고칠 것이 없습니다. 끝나지 않은 쓰기가 없습니다.\t"));
}

QString CodePageUnavailableMessage(const QString& codePageName, const QString& reason) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                "전광판의 문자 코드(%1)로 바꾸는 기능을 쓸 수 없습니다: %2\t"))
        .arg(codePageName, reason);
}

QString CopyDiffersMessage(const QString& path) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "다시 읽은 복사본이 원본과 다릅니다: %1\t")).arg(path);
}

QString NoDriveFolderMessage(const QString& root) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "USB 드라이브의 폴더가 없습니다: %1\t")).arg(root);
}

QString NotARegularFileMessage(const QString& path) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "일반 파일이 아닙니다: %1\t")).arg(path);
}

QString SameNameTwiceMessage(const QString& first, const QString& second) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                "두 파일이 USB 드라이브에서 같은 이름이 됩니다 (대소문자는 "
                                "구별되지 않습니다): %1, %2\t"))
        .arg(first, second);
}

QString OverwritesItselfMessage(const QString& path) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                "USB 드라이브에 있는 이 파일은 자기 자신 위에 복사됩니다: %1\t"))
        .arg(path);
}

QString NotEnoughSpaceMessage(const QString& root, qint64 needed, qint64 available) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                "USB 드라이브의 빈 공간이 모자랍니다: %1 (필요 %2 바이트, 남은 "
                                "공간 %3 바이트)\t"))
        .arg(root)
        .arg(needed)
        .arg(available);
}

QString ReservedNameMessage(const QString& path) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                "Windows가 장치 이름으로 예약한 파일 이름이라 USB 드라이브에 쓸 "
                                "수 없습니다: %1\t"))
        .arg(path);
}

QString NandLimitNote() {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                "(nand1 폴더에 이미 있는 파일은 합계에 넣지 않았습니다.)\t"));
}

QString OlderFilesMessage(int count, const QString& folderName) {
    return QCoreApplication::translate("UsbWriter",
                                       "%1 폴더에 시나리오에 없는 이전 파일이 %n개 있습니다.\t",
                                       nullptr, count)
        .arg(folderName);
}

QString StickCanBeRemovedMessage() {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                "모든 파일이 USB 드라이브에 기록되었습니다. 이제 드라이브를 빼도 "
                                "됩니다.\t"));
}

QString EjectButtonText() {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "꺼내기"));
}

QString EjectedMessage() {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "USB 드라이브를 꺼냈습니다. 이제 빼도 됩니다.\t"));
}

QString CannotEjectMessage(const QString& reason) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "USB 드라이브를 꺼낼 수 없습니다: %1\t")).arg(reason);
}

QString NameNotInCodePageMessage(const QString& path, const QString& codePageName) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                "파일 이름을 전광판의 문자 코드(%2)로 쓸 수 없습니다: %1\t"))
        .arg(path, codePageName);
}

QString NameNotForFatMessage(const QString& path) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                "파일 이름에 USB 드라이브가 허용하지 않는 문자가 있습니다: %1\t"))
        .arg(path);
}

QString BoardPathTooLongMessage(const QString& path) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter",
                                "파일 이름이 너무 깁니다 (전광판 경로 259자 초과): %1\t"))
        .arg(path);
}

QString NotMountedByDiskServiceMessage(const QString& mountPoint) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "디스크 서비스가 마운트한 드라이브가 아닙니다: %1"))
        .arg(mountPoint);
}

QString UsbProgressText(const UsbWriteProgress& progress) {
    if (progress.stage == UsbWriteProgress::Stage::Finishing) {
        return StringText(MessageId::UsbMakingSafe);
    }
    // Each byte is written and read back: the figures are those of the files.
    return StringText(progress.stage == UsbWriteProgress::Stage::Copying ? MessageId::UsbCopying
                                                                         : MessageId::UsbVerifying)
        .arg(progress.fileName, QString::number(progress.file), QString::number(progress.files),
             FormatTotalSize(progress.bytesDone / 2), FormatTotalSize(progress.bytesTotal / 2));
}
