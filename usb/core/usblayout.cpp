#include "usb/core/usblayout.h"

#include "engine/base/crc16.h"
#include "usb/core/usbmessages.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr char kScenarioHead[] = "\r\n[Snrload]\r\n[SnrInit]\r\n";
constexpr char kScenarioTail[] = "[SnrEnd]\r\n[snrsave]\r\n";

bool AllowedOnFat(const QString& name) {
    if (name.isEmpty()) {
        return false;
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringView(u"\"*/:<>?\\|").contains(c)) {
            return false;
        }
    }
    return true;
}

// The name as the board reads it back from the scenario's bytes.
QString BoardName(const QString& fileName, BoardCodePage codePage) {
    QByteArray bytes;
    EncodeForBoard(fileName, codePage, &bytes);
    return DecodeFromBoard(bytes, codePage);
}

QByteArray ScenarioLine(const UsbItem& item, ScenarioForm form, BoardCodePage codePage) {
    if (form == ScenarioForm::Nand) {
        QByteArray name;
        EncodeForBoard(item.fileName, codePage, &name);
        return "[Page999 pBgF \"N:\\" + name + "\" pWait 0,10]\r\n";
    }
    const std::uint16_t code = BoardPathCode(BoardName(item.fileName, codePage));
    return "[Page999 pBgF " + QByteArray::number(code) + " pWait 0,10]\r\n";
}

Outcome WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return Outcome::Failure(CannotCreateMessage(path, file.errorString()));
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        return Outcome::Failure(CannotWriteMessage(path, file.errorString()));
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        return Outcome::Failure(CannotWriteMessage(path, file.errorString()));
    }
    return Outcome::Success();
}

} // namespace

QString PlayBoardPath(const QString& fileName) {
    return QStringLiteral("C:\\usbplay\\") + fileName;
}

std::uint16_t BoardPathCode(const QString& fileName) {
    const QString path = PlayBoardPath(fileName);
    QByteArray bytes;
    bytes.reserve(path.size() * 2);
    for (const QChar c : path) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return Crc16Xmodem(bytes);
}

Outcome CheckBoardNames(const UsbSelection& selection, ScenarioForm form, BoardCodePage codePage) {
    for (const UsbItem& item : selection) {
        QByteArray bytes;
        if (!EncodeForBoard(item.fileName, codePage, &bytes)) {
            return Outcome::Failure(
                NameNotInCodePageMessage(item.filePath, BoardCodePageName(codePage)));
        }
        if (!AllowedOnFat(item.fileName)) {
            return Outcome::Failure(NameNotForFatMessage(item.filePath));
        }
        if (form == ScenarioForm::Play &&
            PlayBoardPath(DecodeFromBoard(bytes, codePage)).size() > kMaxBoardPathLength) {
            return Outcome::Failure(BoardPathTooLongMessage(item.filePath));
        }
    }
    return Outcome::Success();
}

QByteArray NandConfigBytes() {
    return QByteArrayLiteral("usb2nand1 nand1\r\n");
}

QByteArray ScenarioBytes(const UsbSelection& selection, ScenarioForm form, BoardCodePage codePage) {
    QByteArray bytes(kScenarioHead);
    for (const UsbItem& item : selection) {
        bytes += ScenarioLine(item, form, codePage);
    }
    bytes += kScenarioTail;
    return bytes;
}

Outcome WriteNandConfig(const QString& root) {
    return WriteBytes(root + QStringLiteral("usb2nand.qcf"), NandConfigBytes());
}

Outcome WriteNandScenario(const QString& root, const UsbSelection& selection,
                          BoardCodePage codePage) {
    return WriteBytes(root + QStringLiteral("quadd.qcm"),
                      ScenarioBytes(selection, ScenarioForm::Nand, codePage));
}

Outcome WritePlayScenario(const QString& root, const UsbSelection& selection,
                          BoardCodePage codePage) {
    return WriteBytes(root + QStringLiteral("quadd.qcm"),
                      ScenarioBytes(selection, ScenarioForm::Play, codePage));
}

Outcome CopyWholeFile(const QString& source, const QString& destination) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return Outcome::Failure(CannotReadMessage(source, in.errorString()));
    }
    const qint64 expected = in.size();
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return Outcome::Failure(CannotCreateMessage(destination, out.errorString()));
    }
    constexpr qint64 kChunk = 4 * 1024 * 1024;
    qint64 copied = 0;
    for (;;) {
        const QByteArray chunk = in.read(kChunk);
        if (in.error() != QFileDevice::NoError) {
            return Outcome::Failure(CannotReadMessage(source, in.errorString()));
        }
        if (chunk.isEmpty()) {
            break;
        }
        if (out.write(chunk) != chunk.size()) {
            return Outcome::Failure(CannotWriteMessage(destination, out.errorString()));
        }
        copied += chunk.size();
    }
    if (!out.flush()) {
        return Outcome::Failure(CannotWriteMessage(destination, out.errorString()));
    }
    out.close();
    if (out.error() != QFileDevice::NoError) {
        return Outcome::Failure(CannotWriteMessage(destination, out.errorString()));
    }
    const qint64 onDrive = QFileInfo(destination).size();
    if (copied != expected || onDrive != expected) {
        return Outcome::Failure(ShortCopyMessage(destination, qMin(copied, onDrive), expected));
    }
    return Outcome::Success();
}
