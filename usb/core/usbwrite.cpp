/*
 * Writes a selection and its scenario files to a drive in the NAND or the PLAY layout, and words
 * the text shown after success. Both write commands go through WriteLayout, which settles an
 * earlier interrupted write, has the whole run planned, makes the layout's folder, stages the
 * files and places them together. A step runs only when the ones before it succeeded; a failure
 * while staging or placing discards the stage and removes a folder that this run made.
 */
#include "usb/core/usbwrite.h"

#include "engine/base/filehelpers.h"
#include "texts/stringtable.h"
#include "usb/core/stickrepair.h"
#include "usb/core/stickstage.h"
#include "usb/core/usblayout.h"
#include "usb/core/usbmessages.h"
#include "usb/core/usbwritecheck.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <utility>

namespace {

// The folder name, the count of older files and the warnings stay empty: they describe a finished
// write only.
UsbWriteResult Failed(const UsbOutcome& failure) {
    return UsbWriteResult{failure.outcome, failure.text, {}, 0, {}};
}

// The files of the layout's folder that the scenario does not name (FAT names without case),
// leaving out an earlier copy that the run could not remove: its warning names it.
int CountOlderFiles(const QString& folder, const UsbSelection& selection) {
    QSet<QString> named;
    for (const UsbItem& item : selection) {
        // Names are folded here and again at the lookup, so a file A.AVI on the drive counts as
        // named when the selection has a.avi.
        named.insert(item.fileName.toCaseFolded());
    }
    const QRegularExpression leftover(QStringLiteral("^~cv.*\\.tmp$"),
                                      QRegularExpression::CaseInsensitiveOption);
    int count = 0;
    // Hidden and system files are asked for explicitly because entryList leaves them out
    // otherwise; subfolders are not counted.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // The whole || expression is the condition. With a.avi, old.avi and ~cv1.tmp in the folder
        // and a.avi selected, the count is 1.
        count += named.contains(name.toCaseFolded()) || leftover.match(name).hasMatch() ? 0 : 1;
    }
    return count;
}

UsbWriteResult WriteLayout(const QString& root, const UsbSelection& selection, ScenarioForm form,
                           BoardCodePage codePage, StickSync& sync, UsbWriteWatch& watch) {
    const bool nand = form == ScenarioForm::Nand;
    // The repair comes before the plan because the plan looks at the drive's folder, files and
    // free space, which the repair may change. A root that is no folder is left for PlanUsbWrite
    // to refuse.
    if (QFileInfo(root).isDir()) {
        if (UsbOutcome repaired = RepairStick(root, sync); !repaired) {
            return Failed(repaired);
        }
    }
    UsbWritePlan plan;
    if (UsbOutcome planned = PlanUsbWrite(root, selection, form, codePage, &plan); !planned) {
        return Failed(planned);
    }

    const QString folder = plan.folder.chopped(1);
    // Remembered so that a failed run removes only a folder it made itself, not one that was there
    // before.
    const bool madeFolder = !QFileInfo(folder).isDir();
    if (madeFolder) {
        if (!MakeFolder(folder)) {
            return Failed(
                UsbOutcome::Failure(CannotMakeFolderMessage(plan.folder, LastSystemErrorText())));
        }
        // The new folder's entry is in the root, so it is the root that is flushed, before any
        // file goes into the folder.
        if (const Outcome synced = sync.SyncFolder(plan.root); !synced) {
            QDir().rmdir(folder);
            return Failed(UsbOutcome::Failure(CannotSyncMessage(plan.root, synced.detail)));
        }
    }
    qint64 bytes = plan.config.size() + plan.scenario.size();
    for (const UsbCopy& copy : plan.copies) {
        bytes += copy.length;
    }
    // The scenario files count too: three copies make 5 files in the NAND form (config and
    // scenario) and 4 in the PLAY form.
    const int files = static_cast<int>(plan.copies.size()) + (nand ? 2 : 1);
    UsbWriteResult result;
    UsbOutcome written = UsbOutcome::Success();
    {
        // The inner block ends the stage's life before the folder is removed below.
        StickStage stage(sync, plan.root, watch, files, bytes);
        for (const UsbCopy& copy : plan.copies) {
            if (written = stage.StageCopy(copy.source, copy.destination); !written) {
                break;
            }
        }
        if (written && nand) {
            written = stage.StageBytes(plan.config, plan.root + QStringLiteral("usb2nand.qcf"));
        }
        if (written) {
            written = stage.StageBytes(plan.scenario, plan.root + QStringLiteral("quadd.qcm"));
        }
        if (written) {
            written = stage.PlaceAll(&result.warnings);
        }
        if (!written) {
            // A failed discard is added after the first failure, so the operator still reads the
            // original cause first.
            if (const UsbOutcome discarded = stage.Discard(); !discarded) {
                written = written.Then(discarded.Message());
            }
        }
    }
    if (!written) {
        // rmdir removes an empty folder only, so files that the discard could not clear keep it in
        // place. The flush result is dropped because the run already reports a failure.
        if (madeFolder && QDir().rmdir(folder)) {
            (void)sync.SyncFolder(plan.root);
        }
        return Failed(written);
    }
    result.outcome = Outcome::Success();
    result.folderName = nand ? QStringLiteral("nand1") : QStringLiteral("usbplay");
    result.olderFiles = CountOlderFiles(plan.folder, selection);
    return result;
}

} // namespace

UsbWriteResult WriteUsbNand(const QString& root, const UsbSelection& selection,
                            BoardCodePage codePage, StickSync& sync, UsbWriteWatch& watch) {
    return WriteLayout(root, selection, ScenarioForm::Nand, codePage, sync, watch);
}

UsbWriteResult WriteUsbPlay(const QString& root, const UsbSelection& selection,
                            BoardCodePage codePage, StickSync& sync, UsbWriteWatch& watch) {
    return WriteLayout(root, selection, ScenarioForm::Play, codePage, sync, watch);
}

QString UsbWriteSuccessMessage(const UsbWriteResult& result, bool nand, UsbTarget target,
                               const QString& root) {
    // Gives two lines, or three when there are older files. `root` is used only for a folder
    // target.
    QStringList lines{StringText(nand ? MessageId::BoardWritten : MessageId::PlayWritten)};
    if (result.olderFiles > 0) {
        lines.append(OlderFilesMessage(result.olderFiles, result.folderName));
    }
    lines.append(target == UsbTarget::RemovableDrive
                     ? StickCanBeRemovedMessage()
                     : WrittenToFolderMessage(QDir::toNativeSeparators(QDir::cleanPath(root))));
    return lines.join(u'\n');
}
