/*
 * Checks the names of a selection and builds the scenario bytes that list its files for the board.
 * CheckBoardNames and BuildScenario both convert names through BoardName, so they refuse the same
 * unconvertible ones. The rules on FAT characters, device names and path length are applied in
 * CheckBoardNames alone, so a scenario that builds has not passed them.
 */
#include "usb/core/usblayout.h"

#include "engine/base/crc16.h"
#include "usb/core/usbmessages.h"

namespace {

constexpr char kScenarioHead[] = "\r\n[Snrload]\r\n[SnrInit]\r\n";
constexpr char kScenarioTail[] = "[SnrEnd]\r\n[snrsave]\r\n";

// Separators and the colon are refused as well, so what passes is a single name and not a path.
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
    // Only the text before the first dot counts: "nul.tar.gz" gives NUL and "com1 .qma" gives
    // COM1, both refused, while COM10 has five characters and passes.
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    if (stem == u"CON" || stem == u"PRN" || stem == u"AUX" || stem == u"NUL") {
        return true;
    }
    return stem.size() == 4 && (stem.startsWith(u"COM") || stem.startsWith(u"LPT")) &&
           stem[3] >= u'1' && stem[3] <= u'9';
}

// The name as the board reads it back from the scenario's bytes, and those bytes. A name the
// code page cannot take, or a conversion that cannot run, refuses the selection.
UsbOutcome BoardName(const UsbItem& item, BoardCodePage codePage, QByteArray* bytes,
                     QString* name) {
    QString unavailable;
    // An empty reason means the name itself has no code in the page; a reason that is set means
    // the conversion could not run at all.
    if (!EncodeForBoard(item.fileName, codePage, bytes, &unavailable)) {
        return UsbOutcome::Failure(
            unavailable.isEmpty()
                ? NameNotInCodePageMessage(item.filePath, BoardCodePageName(codePage))
                : CodePageUnavailableMessage(BoardCodePageName(codePage), unavailable));
    }
    *name = DecodeFromBoard(*bytes, codePage, &unavailable);
    if (!unavailable.isEmpty()) {
        return UsbOutcome::Failure(
            CodePageUnavailableMessage(BoardCodePageName(codePage), unavailable));
    }
    return UsbOutcome::Success();
}

UsbOutcome ScenarioLine(const UsbItem& item, ScenarioForm form, BoardCodePage codePage,
                        QByteArray* line) {
    QByteArray bytes;
    QString name;
    if (UsbOutcome named = BoardName(item, codePage, &bytes, &name); !named) {
        return named;
    }
    // The Nand form carries the encoded name itself. The Play form carries a decimal code taken
    // from the decoded name, so it matches the name that the board reads back.
    if (form == ScenarioForm::Nand) {
        *line = "[Page999 pBgF \"N:\\" + bytes + "\" pWait 0,10]\r\n";
    } else {
        *line = "[Page999 pBgF " + QByteArray::number(BoardPathCode(name)) + " pWait 0,10]\r\n";
    }
    return UsbOutcome::Success();
}

} // namespace

QString PlayBoardPath(const QString& fileName) {
    return QStringLiteral("C:\\usbplay\\") + fileName;
}

std::uint16_t BoardPathCode(const QString& fileName) {
    const QString path = PlayBoardPath(fileName);
    QByteArray bytes;
    bytes.reserve(path.size() * 2);
    // Low byte first whatever the host's byte order: "C" goes in as 43 00. A character outside the
    // basic plane counts as its two surrogates.
    for (const QChar c : path) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return Crc16Xmodem(bytes);
}

// Stops at the first item refused. The conversion comes first because the length check needs the
// name it yields.
UsbOutcome CheckBoardNames(const UsbSelection& selection, ScenarioForm form,
                           BoardCodePage codePage) {
    for (const UsbItem& item : selection) {
        QByteArray bytes;
        QString boardName;
        if (UsbOutcome named = BoardName(item, codePage, &bytes, &boardName); !named) {
            return named;
        }
        if (!AllowedOnFat(item.fileName)) {
            return UsbOutcome::Failure(NameNotForFatMessage(item.filePath));
        }
        if (ReservedOnWindows(item.fileName)) {
            return UsbOutcome::Failure(ReservedNameMessage(item.filePath));
        }
        // The folder part takes 11 characters, so a decoded name of 248 just fits and one of 249
        // is refused.
        if (form == ScenarioForm::Play && PlayBoardPath(boardName).size() > kMaxBoardPathLength) {
            return UsbOutcome::Failure(BoardPathTooLongMessage(item.filePath));
        }
    }
    return UsbOutcome::Success();
}

QByteArray NandConfigBytes() {
    return QByteArrayLiteral("usb2nand1 nand1\r\n");
}

// An empty selection succeeds with the head and tail alone. On failure the lines built so far are
// dropped, so that no partial scenario can be written.
UsbOutcome BuildScenario(const UsbSelection& selection, ScenarioForm form, BoardCodePage codePage,
                         QByteArray* bytes) {
    *bytes = kScenarioHead;
    for (const UsbItem& item : selection) {
        QByteArray line;
        if (UsbOutcome made = ScenarioLine(item, form, codePage, &line); !made) {
            bytes->clear();
            return made;
        }
        *bytes += line;
    }
    *bytes += kScenarioTail;
    return UsbOutcome::Success();
}

// Since a scenario that was built holds at least its head and tail, an empty result can only mean
// failure.
QByteArray ScenarioBytes(const UsbSelection& selection, ScenarioForm form, BoardCodePage codePage) {
    QByteArray bytes;
    (void)BuildScenario(selection, form, codePage, &bytes);
    return bytes;
}
