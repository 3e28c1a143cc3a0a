/*
 * Checks file names against the limits of the board, FAT and Windows, and builds the scenario text
 * that lists them. CheckBoardNames has to pass before ScenarioBytes, because the line builder
 * ignores the result of EncodeForBoard. In the Play form a file appears as a code over its path,
 * worked out from the name after a round trip through the code page, so that it matches what the
 * board reads back.
 */
#include "usb/core/usblayout.h"

#include "engine/base/crc16.h"
#include "usb/core/usbmessages.h"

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

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 name devices on Windows, with any extension.
bool ReservedOnWindows(const QString& name) {
    // The part before the first dot decides: "nul.tar.gz" gives "NUL".
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    if (stem == u"CON" || stem == u"PRN" || stem == u"AUX" || stem == u"NUL") {
        return true;
    }
    // The length test lets "COM10" through and makes index 3 valid.
    return stem.size() == 4 && (stem.startsWith(u"COM") || stem.startsWith(u"LPT")) &&
           stem[3] >= u'1' && stem[3] <= u'9';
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
    // Written in decimal without padding, from 0 to 65535.
    const std::uint16_t code = BoardPathCode(BoardName(item.fileName, codePage));
    return "[Page999 pBgF " + QByteArray::number(code) + " pWait 0,10]\r\n";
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
        // Low byte first whatever the host's byte order: U+AC00 adds 00 AC.
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return Crc16Xmodem(bytes);
}

Outcome CheckBoardNames(const UsbSelection& selection, ScenarioForm form, BoardCodePage codePage) {
    for (const UsbItem& item : selection) {
        QByteArray bytes;
        // The bytes filled in here are decoded again for the length check below, so this test
        // stays first.
        if (!EncodeForBoard(item.fileName, codePage, &bytes)) {
            return Outcome::Failure(
                NameNotInCodePageMessage(item.filePath, BoardCodePageName(codePage)));
        }
        if (!AllowedOnFat(item.fileName)) {
            return Outcome::Failure(NameNotForFatMessage(item.filePath));
        }
        if (ReservedOnWindows(item.fileName)) {
            return Outcome::Failure(ReservedNameMessage(item.filePath));
        }
        // The prefix takes 11 characters, so a decoded name of 248 still fits and one of 249 is
        // refused.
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
    // An empty selection gives head and tail with nothing between.
    QByteArray bytes(kScenarioHead);
    for (const UsbItem& item : selection) {
        bytes += ScenarioLine(item, form, codePage);
    }
    bytes += kScenarioTail;
    return bytes;
}
