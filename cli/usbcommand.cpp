// clipvane-cli usb nand|play ROOT FILE... [--eject]: the USB writer's two write commands on a
// folder that stands for the drive root, with the dialog's checks and messages in the language in
// force; --eject removes the stick safely afterwards.
#include "cli/commands.h"
#include "cli/exitcodes.h"

#include "texts/dialogsettings.h"
#include "texts/languagechoice.h"
#include "texts/settings.h"
#include "texts/stringtable.h"
#include "usb/core/boardcodepage.h"
#include "usb/core/folderscan.h"
#include "usb/core/stickeject.h"
#include "usb/core/usbitem.h"
#include "usb/core/usblayout.h"
#include "usb/core/usbmessages.h"
#include "usb/core/usbwrite.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>

#include <memory>

#include <cstdio>

namespace {

// Each line without the tab that ends the string table's texts.
void Print(std::FILE* stream, const QString& text) {
    // The outer trim keeps line breaks at either end from printing as blank lines; the inner one
    // works on each line.
    for (const QString& line : text.trimmed().split(u'\n')) {
        std::fprintf(stream, "%s\n", line.trimmed().toUtf8().constData());
    }
}

// Returns the exit code, so that a caller can print its message and leave in one statement.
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
        // Not fatal: the command goes on without a translator.
        Print(stderr, QStringLiteral("clipvane-cli: ") + loaded.detail);
        return;
    }
    if (!translator.isEmpty()) {
        // Qt keeps only the pointer, so the translator must outlive the text lookups;
        // RunUsbCommand holds it until it returns.
        QCoreApplication::installTranslator(&translator);
    }
}

} // namespace

int RunUsbCommand(const QStringList& arguments) {
    QStringList args = arguments;
    // Taken out wherever it stands, so that the verb is then args[0], ROOT is args[1] and the
    // files start at args[2].
    const bool eject = args.removeAll(QStringLiteral("--eject")) > 0;
    const bool nand = !args.isEmpty() && args.front() == QLatin1String("nand");
    const bool play = !args.isEmpty() && args.front() == QLatin1String("play");
    if ((!nand && !play) || args.size() < 2) {
        std::fputs("usage: clipvane-cli usb nand|play ROOT FILE... [--eject]\n", stderr);
        return kExitUsage;
    }
    const std::unique_ptr<QSettings> settings = OpenClipvaneSettings();
    QTranslator translator;
    // Comes before the first StringText call, so that the messages below appear in the chosen
    // language.
    InstallLanguage(*settings, translator);

    const QString root = args[1];
    // ROOT must exist already; it is not created here.
    if (!QFileInfo(root).isDir()) {
        std::fprintf(stderr, "clipvane-cli usb: no folder %s\n", root.toUtf8().constData());
        return kExitFailed;
    }
    UsbSelection selection;
    // Each file is checked in this loop before the write starts, so one bad argument ends the
    // command with nothing written.
    for (const QString& file : args.mid(2)) {
        // Tested before the file is added: exactly kMaxUsbItems files are accepted, and one more
        // is refused before its name is looked at.
        if (selection.size() >= kMaxUsbItems) {
            return Fail(StringText(MessageId::TooManyItems));
        }
        if (!IsMoviePlaybackName(QFileInfo(file).fileName())) {
            std::fprintf(stderr, "clipvane-cli usb: %s is not a .qmb, .qma or .qmd file\n",
                         file.toUtf8().constData());
            // A wrong kind of name counts as a wrong command line and gives 2, while a missing
            // file or one that is not regular gives 1.
            return kExitUsage;
        }
        const QFileInfo info(file);
        UsbItem item;
        // Tested before MakeUsbItem, so that a missing file gets its own message and not the one
        // about regular files.
        if (!info.exists()) {
            return Fail(file + u' ' + StringText(MessageId::SelectedFileMissing));
        }
        if (!MakeUsbItem(info.absoluteFilePath(), &item)) {
            return Fail(NotARegularFileMessage(info.absoluteFilePath()));
        }
        selection.append(item);
    }
    const BoardCodePage codePage = BoardCodePageInForce(*settings);
    // The verb check above let only nand or play through, so `nand` alone decides; both calls give
    // the same result type and share the handling below.
    const UsbWriteResult written =
        nand ? WriteUsbNand(root, selection, codePage) : WriteUsbPlay(root, selection, codePage);
    if (!written) {
        return Fail(written.detail);
    }
    Print(stdout, UsbWriteSuccessMessage(written, nand));
    // Reached only after a successful write. If ejecting fails, the exit code is 1 although the
    // files are written and the success message is already out.
    if (eject) {
        const Outcome ejected = EjectStick(QFileInfo(root).absoluteFilePath());
        if (!ejected) {
            return Fail(ejected.detail);
        }
        Print(stdout, EjectedMessage());
    }
    return kExitOk;
}
