#include "usb/core/usbmessages.h"

#include "texts/stringtable.h"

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

QString CannotMakeFolderMessage(const QString& path) {
    return Tr(QT_TRANSLATE_NOOP("UsbWriter", "폴더를 만들 수 없습니다: %1\t")).arg(path);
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
