// clipvane-cli usb nand|play ROOT FILE...: the USB writer's two write commands on a folder that
// stands for the drive root, with the dialog's limits and messages in the language in force.
#include "cli/commands.h"
#include "cli/exitcodes.h"

#include "texts/dialogsettings.h"
#include "texts/languagechoice.h"
#include "texts/settings.h"
#include "texts/stringtable.h"
#include "usb/core/boardcodepage.h"
#include "usb/core/folderscan.h"
#include "usb/core/usbitem.h"
#include "usb/core/usblayout.h"
#include "usb/core/usbwrite.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

#include <memory>

#include <cstdio>

namespace {

void Print(std::FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.trimmed().toUtf8().constData());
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

int RunUsbCommand(const QStringList& args) {
    const bool nand = !args.isEmpty() && args.front() == QLatin1String("nand");
    const bool play = !args.isEmpty() && args.front() == QLatin1String("play");
    if ((!nand && !play) || args.size() < 2) {
        std::fputs("usage: clipvane-cli usb nand|play ROOT FILE...\n", stderr);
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
        UsbItem item;
        if (!MakeUsbItem(QFileInfo(file).absoluteFilePath(), &item)) {
            return Fail(file + u' ' + StringText(MessageId::SelectedFileMissing));
        }
        selection.append(item);
    }
    const BoardCodePage codePage = BoardCodePageInForce(*settings);
    const Outcome written =
        nand ? WriteUsbNand(root, selection, codePage) : WriteUsbPlay(root, selection, codePage);
    if (!written) {
        return Fail(written.detail);
    }
    Print(stdout, StringText(nand ? MessageId::BoardWritten : MessageId::PlayWritten));
    return kExitOk;
}
