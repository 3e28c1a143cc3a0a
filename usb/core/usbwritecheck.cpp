/*
 * Checks a selection against the drive and fills the plan that the writer then carries out.
 * PlanUsbWrite runs the helpers in a fixed order and returns the first refusal, going from checks
 * on the selection to those on the drive. The entries identified early are used to build the
 * copies, and the copies are the input of the space and content checks. After a refusal the plan
 * may be partly filled, so it is usable only on success.
 */
#include "usb/core/usbwritecheck.h"

#include "engine/base/filehelpers.h"
#include "engine/readers/boardfilecheck.h"
#include "texts/stringtable.h"
#include "usb/core/stickio.h"
#include "usb/core/usbmessages.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

namespace {

// `item` points into the caller's selection, which must stay unchanged while the entries are in
// use. `identity` tells whether two paths lead to the same file, which comparing the paths could
// not.
struct CheckedEntry {
    const UsbItem* item;
    FileIdentity identity;
};

UsbOutcome CheckEntryFiles(const UsbSelection& selection, QList<CheckedEntry>* entries) {
    for (const UsbItem& item : selection) {
        const QFileInfo info(item.filePath);
        // Existence is tested first so that a missing file gets its own message and id; a folder,
        // or a file that cannot be identified, is refused below as not regular.
        if (!info.exists()) {
            return UsbOutcome::Failure(MissingFileMessage(item.filePath), MessageId::FileMissing);
        }
        FileIdentity identity;
        if (!info.isFile() || !IdentifyFile(item.filePath, &identity)) {
            return UsbOutcome::Failure(NotARegularFileMessage(item.filePath));
        }
        entries->append({&item, identity});
    }
    return UsbOutcome::Success();
}

// One copy per name; the same file chosen again adds nothing, another file of that name (FAT
// compares names without case) refuses the selection.
UsbOutcome CollectCopies(const QList<CheckedEntry>& entries, const QString& folder,
                         QList<UsbCopy>* copies) {
    // Holds pointers into `entries`, which does not change during the loop. It has at most one
    // entry per name, so the first match is the only one.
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
            return UsbOutcome::Failure(
                SameNameTwiceMessage(same->item->filePath, entry.item->filePath));
        }
        const QString destination = folder + entry.item->fileName;
        FileIdentity onDrive;
        // When nothing can be identified at the destination there is no clash. Choosing
        // E:/nand1/a.avi for a NAND write to E:/ is refused here, since source and destination are
        // one file.
        if (IdentifyFile(destination, &onDrive) && onDrive == entry.identity) {
            return UsbOutcome::Failure(OverwritesItselfMessage(entry.item->filePath));
        }
        kept.append(&entry);
        // The length read here serves both the space check and the writer's byte total.
        copies->append({entry.item->filePath, destination, QFileInfo(entry.item->filePath).size()});
    }
    return UsbOutcome::Success();
}

// Rounds up to whole blocks: with a block of 4096, 5000 gives 9095 / 4096 = 2 blocks, so 8192,
// while 4096 stays 4096 and 0 stays 0. A block size of zero or less leaves the length as it is,
// which also avoids dividing by zero.
qint64 RoundedUp(qint64 length, qint64 block) {
    return block > 0 ? (length + block - 1) / block * block : length;
}

UsbOutcome CheckFreeSpace(const UsbWritePlan& plan) {
    const qint64 scenarioBytes = plan.scenario.size() + plan.config.size();
    const QStorageInfo storage(plan.root);
    const qint64 available = storage.bytesAvailable();
    if (!storage.isValid() || available < 0) {
        return UsbOutcome::Success(); // the system cannot tell; the copies report a full drive
    }
    const qint64 block = storage.blockSize();
    qint64 needed = RoundedUp(scenarioBytes, block);
    if (!QFileInfo(plan.folder).isDir()) {
        // A folder still to be made is counted as one block: one byte rounded up.
        needed += RoundedUp(1, block);
    }
    for (const UsbCopy& copy : plan.copies) {
        needed += RoundedUp(copy.length, block);
    }
    // An exact fit passes. The space of files to be replaced is not deducted, because the new
    // copies lie beside them under temporary names until the commit.
    if (needed > available) {
        return UsbOutcome::Failure(NotEnoughSpaceMessage(plan.root, needed, available));
    }
    return UsbOutcome::Success();
}

// Each file copied is read as `clipvane-cli info` reads it: a damaged file, or one whose content
// is not the format its name says, is refused.
UsbOutcome CheckContents(const QList<UsbCopy>& copies) {
    for (const UsbCopy& copy : copies) {
        const BoardFileCheck check = CheckBoardFileAt(copy.source);
        if (check.verdict == BoardFileVerdict::Sound) {
            continue;
        }
        // A verdict outside these three is still refused, only without a string-table id.
        const MessageId id =
            check.verdict == BoardFileVerdict::NotBoardFile  ? MessageId::UsbNotBoardFile
            : check.verdict == BoardFileVerdict::OtherFormat ? MessageId::UsbFileMislabelled
            : check.verdict == BoardFileVerdict::Damaged     ? MessageId::UsbFileDamaged
                                                             : MessageId::None;
        return UsbOutcome::Failure(RefusedContentMessage(copy.source, check), id);
    }
    return UsbOutcome::Success();
}

} // namespace

// The order matters: the copies need the entries and the folder path, and the space check needs
// the copies and the scenario bytes.
UsbOutcome PlanUsbWrite(const QString& root, const UsbSelection& selection, ScenarioForm form,
                        BoardCodePage codePage, UsbWritePlan* plan) {
    if (selection.isEmpty()) {
        return UsbOutcome::Failure(NoFilesListedMessage(), MessageId::NoFilesListed);
    }
    // The limit holds for the NAND form only, and a total exactly at the limit is accepted.
    if (form == ScenarioForm::Nand && TotalSelectionSize(selection) > kNandSizeLimit) {
        return UsbOutcome::Failure(NandLimitMessage(TotalSelectionSize(selection)),
                                   MessageId::BoardCapacityExceeded);
    }
    QList<CheckedEntry> entries;
    if (UsbOutcome files = CheckEntryFiles(selection, &entries); !files) {
        return files;
    }
    if (UsbOutcome names = CheckBoardNames(selection, form, codePage); !names) {
        return names;
    }
    if (UsbOutcome scenario = BuildScenario(selection, form, codePage, &plan->scenario);
        !scenario) {
        return scenario;
    }
    plan->config = form == ScenarioForm::Nand ? NandConfigBytes() : QByteArray();
    // The empty test comes first because back() must not be called on an empty string. An empty
    // root stays empty and is refused below as no folder.
    plan->root = root.isEmpty() || IsPathSeparator(root.back()) ? root : root + u'/';
    plan->folder = plan->root + (form == ScenarioForm::Nand ? QStringLiteral("nand1/")
                                                            : QStringLiteral("usbplay/"));
    if (!QFileInfo(plan->root).isDir()) {
        return UsbOutcome::Failure(NoDriveFolderMessage(plan->root));
    }
    const QFileInfo folder(plan->folder.chopped(1));
    // exists() is false for a link whose target is gone, so isSymLink() catches that case; a link
    // to a folder passes.
    if ((folder.exists() || folder.isSymLink()) && !folder.isDir()) {
        return UsbOutcome::Failure(CannotMakeFolderMessage(plan->folder, SystemErrorText(ENOTDIR)));
    }
    if (UsbOutcome copies = CollectCopies(entries, plan->folder, &plan->copies); !copies) {
        return copies;
    }
    if (UsbOutcome space = CheckFreeSpace(*plan); !space) {
        return space;
    }
    // Comes last because it reads the files themselves, which is wasted work if a check above
    // refuses.
    return CheckContents(plan->copies);
}
