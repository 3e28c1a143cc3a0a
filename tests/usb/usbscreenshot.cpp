// Screenshots of the USB writer for docs/, in Korean and in English: a folder of files converted
// by clipvane-cli, listed with their thumbnails, one touched, three selected. Run under a display
// server (xvfb-run) or offscreen:
//   clipvane_usb_screenshot OUTPUT_FOLDER
// The tree's one drive is the demo folder, so the pictures show nothing else of the machine.
#include "tests/support/shotlanguage.h"
#include "texts/languagechoice.h"
#include "usb/driveselectdlg.h"
#include "usb/foldershell.h"
#include "usb/thumblistctrl.h"
#include "usb/usbwriterdlg.h"
#include "widgets/scriptedprompts.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

namespace {

// Shows the demo folder as the one drive and leaves names and icons to the system's shell, so the
// tree looks as it does in use. The root must end in a slash, because the desktop's path is made
// by appending to it.
class DemoShell final : public FolderShell {
public:
    explicit DemoShell(QString root) : root_(std::move(root)) {}
    QString DesktopPath() const override { return root_ + QStringLiteral("Desktop"); }
    QStringList DriveRoots() const override { return {root_}; }
    QString DesktopName() const override { return system_.DesktopName(); }
    QString DriveName(const QString& root) const override {
        // cleanPath takes off the slash at the end, so the drive is shown as
        // /tmp/clipvane-usb-demo when the temporary folder is /tmp.
        return QDir::toNativeSeparators(QDir::cleanPath(root));
    }
    QString FolderName(const QString& path) const override { return system_.FolderName(path); }
    QIcon Icon(IconKind kind) const override { return system_.Icon(kind); }

private:
    QString root_;
    SystemFolderShell system_;
};

// True when the program started, ended by itself within two minutes and returned 0. A program
// still running after that is killed when p is destroyed.
bool Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A source made by ffmpeg's lavfi, converted by clipvane-cli into `output` (with its .bmp).
bool MakeConverted(const QString& lavfi, const QString& output, const QString& work) {
    // One name for all sources: each is converted before the next is made, and -y lets ffmpeg
    // overwrite it without asking.
    const QString source = work + QStringLiteral("source.mp4");
    return Run(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", lavfi, "-t",
                                          "3", "-pix_fmt", "yuv420p", source}) &&
           Run(QStringLiteral(CLIPVANE_BIN_DIR "/clipvane-cli"), {"convert", source, output});
}

// Clicks the middle of the entry with this name, and does nothing when there is no such entry or
// more than one. The click goes to the viewport because visualItemRect is in its coordinates.
void Touch(CThumbListCtrl* list, const QString& name) {
    const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
    if (items.size() == 1) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.front()).center());
    }
}

bool Shoot(bool english, const QString& root, const QString& out) {
    const ShotLanguage shotLanguage(english);
    if (!shotLanguage.Ready()) {
        return false;
    }

    // The temporary QSettings writes its value when the statement ends, before the dialog is made.
    // It lands in the demo folder because main has already moved this format and scope there with
    // setPath.
    QSettings(QSettings::NativeFormat, QSettings::UserScope,
              QStringLiteral("Local AppWizard-Generated Applications"), QStringLiteral("Clipvane"))
        .setValue(QStringLiteral("GLBSET/LPATH"), root + QStringLiteral("clips"));
    const DemoShell shell(root);
    // The dialog gets pointers to the prompts and the shell, so both are declared outside its
    // block and outlive it.
    ScriptedPrompts prompts;
    UsbWriterServices services;
    services.prompts = &prompts;
    services.shell = &shell;
    bool ok = false;
    {
        CUsbWriterDlg dialog(services);
        dialog.show();
        auto* list = dialog.findChild<CThumbListCtrl*>(QStringLiteral("fileList"));
        QSignalSpy built(list, &CThumbListCtrl::tilesBuilt);
        // The build may have begun before the spy was there, so the worker is asked as well as the
        // spy. The wait ends after ten seconds at most, signal or not.
        if (list->IsWorkerRunning() || built.isEmpty()) {
            built.wait(10000);
        }
        auto* add = dialog.findChild<QPushButton*>(QStringLiteral("addButton"));
        for (const char* name : {"testsrc.qmb", "smpte_bars.qma", "봄_광고.qmb"}) {
            Touch(list, QString::fromUtf8(name));
            QTest::mouseClick(add, Qt::LeftButton);
        }
        // Touched but not added: it is the marked entry in the picture, and the selection stays at
        // three.
        Touch(list, QStringLiteral("mandelbrot.qmd"));
        QTest::qWait(300);
        const QString path = out + (english ? QStringLiteral("/usb-writer-en.png")
                                            : QStringLiteral("/usb-writer.png"));
        // Three selected files show that the clicks above reached their entries. With another
        // number no picture is saved.
        ok = dialog.Selection().size() == 3 && dialog.grab().save(path);
        for (const auto& m : prompts.Messages()) {
            std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        }
    }
    {
        // The drive picker with no stick: the list says so, OK is disabled, Refresh and "Write to a
        // folder…" are offered.
        ScriptedPrompts folderPrompts;
        // The function that lists the drives returns none, whatever is plugged into the machine.
        CDriveSelectDlg picker([] { return QStringList(); }, nullptr, &folderPrompts);
        picker.show();
        QTest::qWait(100);
        // ok comes last, so this picture is saved even when the first one failed.
        ok = picker.grab().save(out + (english ? QStringLiteral("/drive-picker-empty-en.png")
                                               : QStringLiteral("/drive-picker-empty.png"))) &&
             ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // Made before the arguments are counted: QApplication takes out the options it knows, such as
    // -platform offscreen, and the output folder is then the one left.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: clipvane_usb_screenshot OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    // A fixed folder, so the paths in the pictures stay the same from run to run.
    QDir demo(QDir::tempPath() + QStringLiteral("/clipvane-usb-demo"));
    // An earlier run that stopped at a failed conversion leaves its folder behind.
    demo.removeRecursively();
    // The sources have a folder of their own, so that source.mp4 stays out of the folder that is
    // shown.
    for (const char* folder : {"clips", "clips/old", "sources", "Desktop"}) {
        demo.mkpath(QLatin1String(folder));
    }
    // Must come before the first QSettings object, as setPath does not change those that exist
    // already.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, demo.filePath("settings"));
    const QString root = demo.path() + u'/';
    const QString clips = root + QStringLiteral("clips/");
    const struct {
        const char* lavfi;
        const char* name;
    } files[] = {
        {"testsrc2=size=320x240:rate=25", "testsrc.qmb"},
        {"smptebars=size=320x240:rate=25", "smpte_bars.qma"},
        {"mandelbrot=size=320x240:rate=25", "mandelbrot.qmd"},
        {"gradients=size=320x240:rate=25:speed=0.05", "봄_광고.qmb"},
        {"life=size=320x240:rate=25:mold=10:ratio=0.2:death_color=#203060:life_color=#ffd040",
         "life.qmb"},
        {"rgbtestsrc=size=320x240:rate=25", "rgb_test.qma"},
    };
    for (const auto& f : files) {
        if (!MakeConverted(QLatin1String(f.lavfi), clips + QString::fromUtf8(f.name),
                           root + QStringLiteral("sources/"))) {
            std::fprintf(stderr, "could not make %s\n", f.name);
            return 1;
        }
    }
    bool ok = true;
    for (bool english : {false, true}) {
        // Shoot stands first, so the English pictures are tried even when the Korean ones failed.
        ok = Shoot(english, root, out) && ok;
    }
    demo.removeRecursively();
    std::printf("%s\n", ok ? "screenshots written" : "screenshots failed");
    return ok ? 0 : 1;
}
