// clipvane-cli usb nand|play ROOT FILE... [--eject]: the USB writer's two write commands on a
// folder that stands for the drive root, with the dialog's checks and messages in the language in
// force; --eject removes the stick safely afterwards. clipvane-cli usb repair ROOT only settles a
// write that was cut short there, as every write does first.
#include "cli/commands.h"
#include "cli/exitcodes.h"

#include "engine/base/systemerror.h"
#include "texts/dialogsettings.h"
#include "texts/languagechoice.h"
#include "texts/settings.h"
#include "texts/stringtable.h"
#include "usb/core/boardcodepage.h"
#include "usb/core/folderscan.h"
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

constexpr char kUsage[] = "usage: clipvane-cli usb nand|play ROOT FILE... [--eject]\n"
                          "       clipvane-cli usb repair ROOT\n";

// Each line without the tab that ends the string table's texts. False when the stream did not
// take them.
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
        std::fprintf(stderr, "clipvane-cli usb: cannot write the standard output: %s\n",
                     SystemErrorText(errno).toUtf8().constData());
        return kExitFailed;
    }
    return kExitOk;
}

int Fail(const QString& text) {
    Print(stderr, text);
    return kExitFailed;
}

// The language resources as start-up installs them; a library that cannot be loaded leaves
// the Korean texts.
void InstallLanguage(QSettings& settings, QTranslator& translator) {
    int choice = ReadLanguageChoice(settings);
    const Outcome loaded =
        LoadLanguageResources(choice, ReadResourceSetting(settings), SystemLanguageIsKorean(),
                              QCoreApplication::applicationDirPath() + u'/', translator);
    if (!loaded) {
        Print(stderr, QStringLiteral("clipvane-cli: ") + loaded.detail);
        return;
    }
    if (!translator.isEmpty()) {
        QCoreApplication::installTranslator(&translator);
    }
}

} // namespace

int RunUsbCommand(const QStringList& arguments) {
    QStringList args = arguments;
    const bool eject = args.removeAll(QStringLiteral("--eject")) > 0;
    const bool nand = !args.isEmpty() && args.front() == QLatin1String("nand");
    const bool play = !args.isEmpty() && args.front() == QLatin1String("play");
    const bool repair = !args.isEmpty() && args.front() == QLatin1String("repair");
    if ((!nand && !play && !repair) || args.size() < 2 || (repair && (args.size() > 2 || eject))) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    const std::unique_ptr<QSettings> settings = OpenClipvaneSettings();
    QTranslator translator;
    InstallLanguage(*settings, translator);

    const QString root = args[1];
    if (!QFileInfo(root).isDir()) {
        std::fprintf(stderr, "clipvane-cli usb: no folder %s\n", root.toUtf8().constData());
        return kExitFailed;
    }
    if (repair) {
        StickRepairReport report;
        if (const Outcome repaired = RepairStick(root, SystemStickSync(), &report); !repaired) {
            return Fail(repaired.detail);
        }
        return Report(StickRepairMessage(report));
    }
    UsbSelection selection;
    for (const QString& file : args.mid(2)) {
        if (selection.size() >= kMaxUsbItems) {
            return Fail(StringText(MessageId::TooManyItems));
        }
        if (!IsMoviePlaybackName(QFileInfo(file).fileName())) {
            std::fprintf(stderr, "clipvane-cli usb: %s is not a .qmb, .qma or .qmd file\n",
                         file.toUtf8().constData());
            return kExitUsage;
        }
        const QFileInfo info(file);
        UsbItem item;
        if (!info.exists()) {
            return Fail(file + u' ' + StringText(MessageId::SelectedFileMissing));
        }
        if (!MakeUsbItem(info.absoluteFilePath(), &item)) {
            return Fail(NotARegularFileMessage(info.absoluteFilePath()));
        }
        selection.append(item);
    }
    const BoardCodePage codePage = BoardCodePageInForce(*settings);
    const UsbWriteResult written =
        nand ? WriteUsbNand(root, selection, codePage) : WriteUsbPlay(root, selection, codePage);
    if (!written) {
        return Fail(written.detail);
    }
    if (!written.warnings.isEmpty()) {
        Print(stderr, written.warnings.join(u'\n'));
    }
    if (Report(UsbWriteSuccessMessage(written, nand)) != kExitOk) {
        return kExitFailed;
    }
    if (eject) {
        const Outcome ejected = EjectStick(QFileInfo(root).absoluteFilePath());
        if (!ejected) {
            return Fail(ejected.detail);
        }
        return Report(EjectedMessage());
    }
    return kExitOk;
}
