#include "usb/core/usbwrite.h"

#include "engine/base/filehelpers.h"
#include "texts/stringtable.h"
#include "usb/core/usblayout.h"
#include "usb/core/usbmessages.h"

namespace {

QString WithSeparator(const QString& root) {
    return root.isEmpty() || IsPathSeparator(root.back()) ? root : root + u'/';
}

Outcome CopyIntoFolder(const QString& folder, const UsbSelection& selection) {
    if (!PathExists(folder) && !MakeFolder(folder)) {
        return Outcome::Failure(CannotMakeFolderMessage(folder));
    }
    for (const UsbItem& item : selection) {
        if (!PathExists(item.filePath)) {
            return Outcome::Failure(MissingFileMessage(item.filePath), MessageId::FileMissing);
        }
        const Outcome copied =
            CopyWholeFile(item.filePath, folder + u'/' + FileNameOfPath(item.filePath));
        if (!copied) {
            return copied;
        }
    }
    return Outcome::Success();
}

} // namespace

Outcome WriteUsbNand(const QString& driveRoot, const UsbSelection& selection,
                     BoardCodePage codePage) {
    const QString root = WithSeparator(driveRoot);
    if (selection.isEmpty()) {
        return Outcome::Failure(StringText(MessageId::NoFilesListed), MessageId::NoFilesListed);
    }
    if (TotalSelectionSize(selection) > kNandSizeLimit) {
        return Outcome::Failure(StringText(MessageId::BoardCapacityExceeded),
                                MessageId::BoardCapacityExceeded);
    }
    if (Outcome names = CheckBoardNames(selection, ScenarioForm::Nand, codePage); !names) {
        return names;
    }
    if (Outcome config = WriteNandConfig(root); !config) {
        return config;
    }
    if (Outcome scenario = WriteNandScenario(root, selection, codePage); !scenario) {
        return scenario;
    }
    return CopyIntoFolder(root + QStringLiteral("nand1"), selection);
}

Outcome WriteUsbPlay(const QString& driveRoot, const UsbSelection& selection,
                     BoardCodePage codePage) {
    const QString root = WithSeparator(driveRoot);
    if (selection.isEmpty()) {
        return Outcome::Failure(StringText(MessageId::NoFilesListed), MessageId::NoFilesListed);
    }
    if (Outcome names = CheckBoardNames(selection, ScenarioForm::Play, codePage); !names) {
        return names;
    }
    if (Outcome scenario = WritePlayScenario(root, selection, codePage); !scenario) {
        return scenario;
    }
    return CopyIntoFolder(root + QStringLiteral("usbplay"), selection);
}
