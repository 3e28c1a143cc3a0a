/*
 * Measures a file for the USB selection, adds up the lengths of a selection and turns a byte count
 * into the figure of the size label.
 */
#include "usb/core/usbitem.h"

#include "engine/base/filehelpers.h"
#include "usb/core/usbmessages.h"

#include <QFileInfo>

UsbItemResult MakeUsbItem(const QString& path) {
    const QFileInfo info(path);
    // isFile() is false for a missing path too, so existence is tested first to give the right
    // message.
    const UsbOutcome refused =
        !PathExists(path) ? UsbOutcome::Failure(MissingFileMessage(path), MessageId::FileMissing)
        : !info.isFile()  ? UsbOutcome::Failure(NotARegularFileMessage(path))
                          : UsbOutcome::Success();
    if (!refused) {
        return {refused.outcome, refused.text, {}};
    }
    return {Outcome::Success(), {}, UsbItem{path, FileNameOfPath(path), info.size()}};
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
    // The division rounds down: 2047 bytes give 1KB, 2048 give 2KB, and exactly 1 MiB still falls
    // here as 1024KB.
    if (s <= kMiB) {
        return QStringLiteral("%1KB").arg(s / kKiB);
    }
    return QStringLiteral("%1.%2MB").arg(s / kMiB).arg((s % kMiB) / 10240);
}
