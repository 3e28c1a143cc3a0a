// How late the USB writer dialog's event loop answers while it writes ten 20 MB files to a
// folder standing for the stick: the 99th percentile of a 5 ms timer's lateness during the
// write. Measured in the same run: the same write done on the dialog's thread (as a click
// handler would), and the idle dialog.
#include "usb/core/stickio.h"
#include "usb/core/usbwrite.h"
#include "usb/usbwriterdlg.h"
#include "widgets/scriptedprompts.h"

#include "bench/support/benchdisplay.h"

#include "usbboardfiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kFiles = 10;
constexpr qint64 kFileBytes = 20 * 1024 * 1024;
constexpr int kTickMs = 5;

// Runs `work` inside the event loop while a 5 ms timer notes how late each tick comes; returns
// the 99th percentile of the lateness in milliseconds. `work` calls `done` when it has ended.
double LatenessP99(const std::function<void(std::function<void()> done)>& work) {
    std::vector<double> late;
    QElapsedTimer clock;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(kTickMs);
    qint64 last = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        late.push_back(std::max(0.0, double(now - last) / 1e6 - kTickMs));
        last = now;
    });
    QEventLoop loop;
    clock.start();
    tick.start();
    QTimer::singleShot(0, [&] { work([&] { loop.quit(); }); });
    loop.exec();
    const qint64 now = clock.nsecsElapsed(); // a wait not yet ended by a tick counts too
    late.push_back(std::max(0.0, double(now - last) / 1e6 - kTickMs));
    tick.stop();
    std::sort(late.begin(), late.end());
    return late[std::min(late.size() - 1, late.size() * 99 / 100)];
}

// A sound .qmb of kFileBytes: the writer reads every file as the board file readers do first.
bool WriteSource(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv) {
    DrawOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "usb-write-delay: no temporary folder\n");
        return 1;
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    const QString sources = work.filePath("sources/");
    const QString dialogDrive = work.filePath("stick-dialog/");
    const QString blockingDrive = work.filePath("stick-blocking/");
    for (const QString& folder : {sources, dialogDrive, blockingDrive}) {
        QDir().mkpath(folder);
    }
    UsbWriterSession session;
    const QByteArray movie = QmbFileOfSize(kFileBytes);
    for (int i = 0; i < kFiles; ++i) {
        const QString path = sources + QStringLiteral("m%1.qmb").arg(i);
        const UsbItemResult made = WriteSource(path, movie) ? MakeUsbItem(path) : UsbItemResult{};
        if (!made.outcome) {
            std::fprintf(stderr, "usb-write-delay: cannot make %s\n", qPrintable(path));
            return 1;
        }
        session.selection.append(made.item);
    }
    QSettings(QSettings::NativeFormat, QSettings::UserScope,
              "Local AppWizard-Generated Applications", "Clipvane")
        .setValue("GLBSET/LPATH", sources);

    ScriptedPrompts prompts;
    UsbWriterServices services;
    services.prompts = &prompts;
    services.session = &session;
    services.pickDrive = [&] { return dialogDrive; };
    services.canEject = [](const QString&) { return false; };
    CUsbWriterDlg dialog(services);
    dialog.show();
    QTest::qWait(200); // the tree and the file list settle

    const double idle =
        LatenessP99([](std::function<void()> done) { QTimer::singleShot(2000, std::move(done)); });

    auto* bar = dialog.findChild<QProgressBar*>("writeProgress");
    QSet<int> barValues;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { barValues.insert(v); });
    QElapsedTimer writeClock;
    writeClock.start();
    const double writing = LatenessP99([&](std::function<void()> done) {
        QObject::connect(&dialog, &CUsbWriterDlg::writeFinished, &dialog, done,
                         Qt::SingleShotConnection);
        QTest::mouseClick(dialog.findChild<QPushButton*>("playButton"), Qt::LeftButton);
    });
    const double writeSeconds = double(writeClock.nsecsElapsed()) / 1e9;
    if (prompts.Messages().isEmpty() ||
        prompts.Messages().back().icon != MessageIcon::Information) {
        std::fprintf(stderr, "usb-write-delay: the dialog's write failed: %s\n",
                     prompts.Messages().isEmpty() ? "no message"
                                                  : qPrintable(prompts.Messages().back().text));
        return 1;
    }

    const double blocking = LatenessP99([&](std::function<void()> done) {
        const UsbWriteResult written =
            WriteUsbPlay(blockingDrive, session.selection, BoardCodePage::Korean949);
        if (!written.outcome) {
            std::fprintf(stderr, "usb-write-delay: %s\n", qPrintable(written.outcome.detail));
        }
        done();
    });

    std::fprintf(stderr,
                 "usb-write-delay: %d x %lld MB in %.1f s; event-loop lateness p99: %.1f ms "
                 "writing in the dialog (%lld bar positions), %.1f ms writing on its thread, "
                 "%.1f ms idle\n",
                 kFiles, kFileBytes / (1024 * 1024), writeSeconds, writing,
                 static_cast<long long>(barValues.size()), blocking, idle);
    std::printf("usb_write_dialog_event_delay_p99_ms: %.1f (goal <= 50; %.4f of the %.0f ms "
                "of the same write on the dialog's thread)\n",
                writing, writing / std::max(blocking, 1.0), blocking);
    return 0;
}
