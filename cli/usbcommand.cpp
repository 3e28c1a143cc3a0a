// clipvane-cli usb nand|play ROOT FILE... [--eject]: the USB writer's two write commands on a
// folder that stands for the drive root, with the dialog's checks and messages in the language in
// force; --eject removes the stick safely afterwards. A ROOT that is no removable drive's root is
// a plain folder: the report says the files were written to it. clipvane-cli usb repair ROOT only
// settles a write that was cut short there, as every write does first.
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/failure.h"
#include "cli/optionparser.h"

#include "engine/base/systemerror.h"
#include "texts/dialogsettings.h"
#include "texts/languagechoice.h"
#include "texts/settings.h"
#include "texts/stringtable.h"
#include "texts/boardcodepage.h"
#include "usb/core/folderscan.h"
#include "usb/core/removabledrives.h"
#include "usb/core/stickeject.h"
#include "usb/core/stickrepair.h"
#include "usb/core/usbitem.h"
#include "usb/core/usblayout.h"
#include "usb/core/usbmessages.h"
#include "usb/core/usbwrite.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

#include <memory>

#include <cerrno>
#include <cstdio>

namespace {

// Each line without the tab that ends the string table's texts. False, with errno set, when
// the stream did not take them.
bool Print(std::FILE* stream, const QString& text) {
    bool printed = true;
    for (const QString& line : text.trimmed().split(u'\n')) {
        printed = std::fprintf(stream, "%s\n", line.trimmed().toUtf8().constData()) >= 0 && printed;
    }
    return std::fflush(stream) == 0 && printed;
}

// The run's report on standard output; a report that cannot be written fails the run.
int Report(const QString& text) {
    if (!Print(stdout, text)) {
        return Failed(
            QStringLiteral("cannot write the standard output: %1").arg(SystemErrorText(errno)));
    }
    return kExitOk;
}

// The text's lines without the tab that ends the string table's texts.
QString TrimmedLines(const QString& text) {
    QStringList lines = text.trimmed().split(u'\n');
    for (QString& line : lines) {
        line = line.trimmed();
    }
    return lines.join(u'\n');
}

int Fail(const QString& text) {
    return Failed(TrimmedLines(text));
}

// The language resources as start-up installs them; a library that cannot be loaded leaves
// the Korean texts.
void InstallLanguage(QSettings& settings, QTranslator& translator) {
    int choice = ReadLanguageChoice(settings);
    const Outcome loaded =
        LoadLanguageResources(choice, ReadResourceSetting(settings), SystemLanguageIsKorean(),
                              QCoreApplication::applicationDirPath() + u'/', translator);
    if (!loaded) {
        Warn(loaded.detail);
        return;
    }
    if (!translator.isEmpty()) {
        QCoreApplication::installTranslator(&translator);
    }
}

} // namespace

int RunUsbCommand(const QStringList& arguments) {
    static constexpr CliOption kOptions[] = {{"eject", nullptr}};
    const CliParse parse = ParseCliArguments(arguments, kOptions);
    if (!parse.outcome) {
        return UsageError(parse.outcome.detail);
    }
    const QStringList& args = parse.arguments.Positional();
    const bool eject = parse.arguments.IsSet("eject");
    const bool nand = !args.isEmpty() && args.front() == QLatin1String("nand");
    const bool play = !args.isEmpty() && args.front() == QLatin1String("play");
    const bool repair = !args.isEmpty() && args.front() == QLatin1String("repair");
    if (repair && (args.size() != 2 || eject)) {
        return UsageError(QStringLiteral("usb repair takes a ROOT alone"));
    }
    if (!repair && ((!nand && !play) || args.size() < 2)) {
        return UsageError(QStringLiteral("usb takes nand or play, a ROOT and the FILEs"));
    }
    const std::unique_ptr<QSettings> settings = OpenClipvaneSettings();
    QTranslator translator;
    InstallLanguage(*settings, translator);

    const QString root = args[1];
    if (!QFileInfo(root).isDir()) {
        return Failed(QStringLiteral("no folder %1").arg(root));
    }
    if (repair) {
        StickRepairReport report;
        if (const UsbOutcome repaired = RepairStick(root, SystemStickSync(), &report); !repaired) {
            return Fail(repaired.text);
        }
        return Report(StickRepairMessage(report));
    }
    UsbSelection selection;
    for (const QString& file : args.mid(2)) {
        if (selection.size() >= kMaxUsbItems) {
            return Fail(StringText(MessageId::TooManyItems));
        }
        if (!IsMoviePlaybackName(QFileInfo(file).fileName())) {
            return UsageError(QStringLiteral("%1 is not a .qmb, .qma or .qmd file").arg(file));
        }
        const QFileInfo info(file);
        if (!info.exists()) {
            return Fail(file + u' ' + StringText(MessageId::SelectedFileMissing));
        }
        const UsbItemResult made = MakeUsbItem(info.absoluteFilePath());
        if (!made.outcome) {
            return Fail(made.text);
        }
        selection.append(made.item);
    }
    const BoardCodePage codePage = BoardCodePageInForce(*settings);
    const UsbWriteResult written =
        nand ? WriteUsbNand(root, selection, codePage) : WriteUsbPlay(root, selection, codePage);
    if (!written.outcome) {
        return Fail(written.text);
    }
    for (const QString& warning : written.warnings) {
        Warn(TrimmedLines(warning));
    }
    // A folder that is no removable drive's root holds the files; there is no stick to remove.
    const QString folder = QFileInfo(root).absoluteFilePath();
    const UsbTarget target = eject || IsDriveRoot(folder, ListRemovableFat32Drives())
                                 ? UsbTarget::RemovableDrive
                                 : UsbTarget::Folder;
    if (Report(UsbWriteSuccessMessage(written, nand, target, folder)) != kExitOk) {
        return kExitFailed;
    }
    if (eject) {
        const UsbOutcome ejected = EjectStick(QFileInfo(root).absoluteFilePath());
        if (!ejected) {
            return Fail(ejected.text);
        }
        return Report(EjectedMessage());
    }
    return kExitOk;
}
