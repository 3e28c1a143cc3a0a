#include "usb/core/usbitem.h"

#include "engine/base/filehelpers.h"
#include "usb/core/usbmessages.h"

#include <QFileInfo>

UsbItemResult MakeUsbItem(const QString& path) {
    const QFileInfo info(path);
    if (!PathExists(path)) {
        return {Outcome::Failure(MissingFileMessage(path), MessageId::FileMissing), {}};
    }
    if (!info.isFile()) {
        return {Outcome::Failure(NotARegularFileMessage(path)), {}};
    }
    return {Outcome::Success(), UsbItem{path, FileNameOfPath(path), info.size()}};
}

qint64 TotalSelectionSize(const UsbSelection& selection) {
    qint64 total = 0;
    for (const UsbItem& item : selection) {
        total += item.fileSize;
    }
    return total;
}

QString FormatTotalSize(qint64 s) {
    constexpr qint64 kKiB = 1024;
    constexpr qint64 kMiB = 1024 * 1024;
    if (s < 1) {
        return QStringLiteral("0KB");
    }
    if (s <= kKiB) {
        return QStringLiteral("1KB");
    }
    if (s <= kMiB) {
        return QStringLiteral("%1KB").arg(s / kKiB);
    }
    return QStringLiteral("%1.%2MB").arg(s / kMiB).arg((s % kMiB) / 10240);
}
