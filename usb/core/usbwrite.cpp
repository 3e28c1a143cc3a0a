#include "usb/core/usbwrite.h"

#include "engine/base/filehelpers.h"
#include "texts/stringtable.h"
#include "usb/core/stickstage.h"
#include "usb/core/usblayout.h"
#include "usb/core/usbmessages.h"
#include "usb/core/usbwritecheck.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <utility>

namespace {

UsbWriteResult Failed(Outcome outcome) {
    return UsbWriteResult{std::move(outcome), {}, 0};
}

// The files of the layout's folder that the scenario does not name (FAT names without case).
int CountOlderFiles(const QString& folder, const UsbSelection& selection) {
    QSet<QString> named;
    for (const UsbItem& item : selection) {
        named.insert(item.fileName.toCaseFolded());
    }
    int count = 0;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        count += named.contains(name.toCaseFolded()) ? 0 : 1;
    }
    return count;
}

UsbWriteResult WriteLayout(const QString& root, const UsbSelection& selection, ScenarioForm form,
                           BoardCodePage codePage, StickSync& sync) {
    const bool nand = form == ScenarioForm::Nand;
    const QByteArray scenario = ScenarioBytes(selection, form, codePage);
    const QByteArray config = nand ? NandConfigBytes() : QByteArray();
    UsbWritePlan plan;
    if (Outcome planned =
            PlanUsbWrite(root, selection, form, codePage, scenario.size() + config.size(), &plan);
        !planned) {
        return Failed(planned);
    }

    const QString folder = plan.folder.chopped(1);
    const bool madeFolder = !QFileInfo(folder).isDir();
    if (madeFolder) {
        if (!MakeFolder(folder)) {
            return Failed(
                Outcome::Failure(CannotMakeFolderMessage(plan.folder, LastSystemErrorText())));
        }
        if (const QString reason = sync.SyncFolder(plan.root); !reason.isEmpty()) {
            QDir().rmdir(folder);
            return Failed(Outcome::Failure(CannotSyncMessage(plan.root, reason)));
        }
    }
    Outcome written = Outcome::Success();
    {
        StickStage stage(sync);
        for (const UsbCopy& copy : plan.copies) {
            if (written = stage.StageCopy(copy.source, copy.destination); !written) {
                break;
            }
        }
        if (written && nand) {
            written = stage.StageBytes(config, plan.root + QStringLiteral("usb2nand.qcf"));
        }
        if (written) {
            written = stage.StageBytes(scenario, plan.root + QStringLiteral("quadd.qcm"));
        }
        if (written) {
            written = stage.PlaceAll();
        }
    }
    if (!written) {
        if (madeFolder && QDir().rmdir(folder)) {
            sync.SyncFolder(plan.root);
        }
        return Failed(written);
    }
    UsbWriteResult result{Outcome::Success(), {}, 0};
    result.folderName = nand ? QStringLiteral("nand1") : QStringLiteral("usbplay");
    result.olderFiles = CountOlderFiles(plan.folder, selection);
    return result;
}

} // namespace

UsbWriteResult WriteUsbNand(const QString& root, const UsbSelection& selection,
                            BoardCodePage codePage, StickSync& sync) {
    return WriteLayout(root, selection, ScenarioForm::Nand, codePage, sync);
}

UsbWriteResult WriteUsbPlay(const QString& root, const UsbSelection& selection,
                            BoardCodePage codePage, StickSync& sync) {
    return WriteLayout(root, selection, ScenarioForm::Play, codePage, sync);
}

QString UsbWriteSuccessMessage(const UsbWriteResult& result, bool nand) {
    QStringList lines{StringText(nand ? MessageId::BoardWritten : MessageId::PlayWritten)};
    if (result.olderFiles > 0) {
        lines.append(OlderFilesMessage(result.olderFiles, result.folderName));
    }
    lines.append(StickCanBeRemovedMessage());
    return lines.join(u'\n');
}
