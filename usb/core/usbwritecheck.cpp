#include "usb/core/usbwritecheck.h"

#include "engine/base/filehelpers.h"
#include "texts/stringtable.h"
#include "usb/core/stickio.h"
#include "usb/core/usbmessages.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

namespace {

struct CheckedEntry {
    const UsbItem* item;
    FileIdentity identity;
};

Outcome CheckEntryFiles(const UsbSelection& selection, QList<CheckedEntry>* entries) {
    for (const UsbItem& item : selection) {
        const QFileInfo info(item.filePath);
        if (!info.exists()) {
            return Outcome::Failure(MissingFileMessage(item.filePath), MessageId::FileMissing);
        }
        FileIdentity identity;
        if (!info.isFile() || !IdentifyFile(item.filePath, &identity)) {
            return Outcome::Failure(NotARegularFileMessage(item.filePath));
        }
        entries->append({&item, identity});
    }
    return Outcome::Success();
}

// One copy per name; the same file chosen again adds nothing, another file of that name (FAT
// compares names without case) refuses the selection.
Outcome CollectCopies(const QList<CheckedEntry>& entries, const QString& folder,
                      QList<UsbCopy>* copies) {
    QList<const CheckedEntry*> kept;
    for (const CheckedEntry& entry : entries) {
        const CheckedEntry* same = nullptr;
        for (const CheckedEntry* k : kept) {
            if (k->item->fileName.compare(entry.item->fileName, Qt::CaseInsensitive) == 0) {
                same = k;
                break;
            }
        }
        if (same && same->identity == entry.identity) {
            continue;
        }
        if (same) {
            return Outcome::Failure(
                SameNameTwiceMessage(same->item->filePath, entry.item->filePath));
        }
        const QString destination = folder + entry.item->fileName;
        FileIdentity onDrive;
        if (IdentifyFile(destination, &onDrive) && onDrive == entry.identity) {
            return Outcome::Failure(OverwritesItselfMessage(entry.item->filePath));
        }
        kept.append(&entry);
        copies->append({entry.item->filePath, destination, QFileInfo(entry.item->filePath).size()});
    }
    return Outcome::Success();
}

qint64 RoundedUp(qint64 length, qint64 block) {
    return block > 0 ? (length + block - 1) / block * block : length;
}

Outcome CheckFreeSpace(const UsbWritePlan& plan) {
    const qint64 scenarioBytes = plan.scenario.size() + plan.config.size();
    const QStorageInfo storage(plan.root);
    const qint64 available = storage.bytesAvailable();
    if (!storage.isValid() || available < 0) {
        return Outcome::Success(); // the system cannot tell; the copies report a full drive
    }
    const qint64 block = storage.blockSize();
    qint64 needed = RoundedUp(scenarioBytes, block);
    if (!QFileInfo(plan.folder).isDir()) {
        needed += RoundedUp(1, block);
    }
    for (const UsbCopy& copy : plan.copies) {
        needed += RoundedUp(copy.length, block);
    }
    if (needed > available) {
        return Outcome::Failure(NotEnoughSpaceMessage(plan.root, needed, available));
    }
    return Outcome::Success();
}

} // namespace

Outcome PlanUsbWrite(const QString& root, const UsbSelection& selection, ScenarioForm form,
                     BoardCodePage codePage, UsbWritePlan* plan) {
    if (selection.isEmpty()) {
        return Outcome::Failure(StringText(MessageId::NoFilesListed), MessageId::NoFilesListed);
    }
    if (form == ScenarioForm::Nand && TotalSelectionSize(selection) > kNandSizeLimit) {
        return Outcome::Failure(StringText(MessageId::BoardCapacityExceeded) + NandLimitNote(),
                                MessageId::BoardCapacityExceeded);
    }
    QList<CheckedEntry> entries;
    if (Outcome files = CheckEntryFiles(selection, &entries); !files) {
        return files;
    }
    if (Outcome names = CheckBoardNames(selection, form, codePage); !names) {
        return names;
    }
    if (Outcome scenario = BuildScenario(selection, form, codePage, &plan->scenario); !scenario) {
        return scenario;
    }
    plan->config = form == ScenarioForm::Nand ? NandConfigBytes() : QByteArray();
    plan->root = root.isEmpty() || IsPathSeparator(root.back()) ? root : root + u'/';
    plan->folder = plan->root + (form == ScenarioForm::Nand ? QStringLiteral("nand1/")
                                                            : QStringLiteral("usbplay/"));
    if (!QFileInfo(plan->root).isDir()) {
        return Outcome::Failure(NoDriveFolderMessage(plan->root));
    }
    const QFileInfo folder(plan->folder.chopped(1));
    if ((folder.exists() || folder.isSymLink()) && !folder.isDir()) {
        return Outcome::Failure(CannotMakeFolderMessage(plan->folder, SystemErrorText(ENOTDIR)));
    }
    if (Outcome copies = CollectCopies(entries, plan->folder, &plan->copies); !copies) {
        return copies;
    }
    return CheckFreeSpace(*plan);
}
