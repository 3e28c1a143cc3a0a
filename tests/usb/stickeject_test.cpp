// Safe removal through the disk service, against a stand-in service on a private bus: the object
// whose file system is mounted at the stick's root is unmounted, then its drive powered off.
#include "usb/core/stickeject.h"
#include "usb/core/usbmessages.h"

#include "programrun.h"
#include "tempfolder.h"
#include "usbboardfiles.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The service prints these object paths after the method name, so the expected call lists are
// built from them. They have to agree with the program at FAKE_DISK_SERVICE_PATH.
const QString kStickBlock = QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdz1");
const QString kStickDrive = QStringLiteral("/org/freedesktop/UDisks2/drives/Test_Stick");

// Starts a program and waits for its first line of output.
std::unique_ptr<QProcess> StartWithFirstLine(const QString& program, const QStringList& args,
                                             QString* line) {
    auto process = std::make_unique<QProcess>();
    process->start(program, args);
    if (!process->waitForStarted(10000)) {
        // `line` stays untouched here; callers test the pointer before they trust it.
        return nullptr;
    }
    // The buffer is checked first, since a line that has already arrived would raise no further
    // signal to wait for. Half a line keeps the loop going. It ends without a full line when the
    // process exits or sends nothing for 10 seconds, and `line` is then empty or partial, which
    // the callers check.
    while (!process->canReadLine() && process->waitForReadyRead(10000)) {
    }
    *line = QString::fromUtf8(process->readLine()).trimmed();
    return process;
}

// Accepts null, because a skipped test never started the bus and some tests never start the
// service. Waiting after the kill reaps the process before its QProcess is destroyed.
void Stop(std::unique_ptr<QProcess>& process) {
    if (process && process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(5000);
    }
}

class UsbEject : public ::testing::Test {
protected:
    void SetUp() override {
        const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
        if (daemon.isEmpty()) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        // The address goes to descriptor 1, so it is the first line read. Without forking the
        // daemon stays a direct child, which Stop() can kill.
        bus_ = StartWithFirstLine(daemon, {"--session", "--nofork", "--print-address=1"}, &address);
        ASSERT_TRUE(bus_ && !address.isEmpty()) << "the private bus did not start";
    }
    void TearDown() override {
        // The service goes first, while the bus it is connected to still runs.
        Stop(service_);
        Stop(bus_);
    }

    // Passes `mountPoint` as it is at this moment, so a test that wants another mount has to set
    // it before the call. Waiting for "ready" keeps the test from asking the bus for a service
    // that is still starting.
    void StartService(const QStringList& extra = {}) {
        QString ready;
        service_ = StartWithFirstLine(QStringLiteral(FAKE_DISK_SERVICE_PATH),
                                      QStringList{address, mountPoint} + extra, &ready);
        ASSERT_TRUE(service_);
        ASSERT_EQ(ready, "ready") << service_->readAllStandardError().constData();
    }
    // Gives late output 200 ms to arrive. The result of the wait is ignored, because the lines may
    // be buffered already. Reading consumes them: a second call returns only newer lines, and
    // "ready" was taken by StartService().
    QStringList ServiceCalls() {
        service_->waitForReadyRead(200);
        return QString::fromUtf8(service_->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    QString address;
    QString mountPoint = QStringLiteral("/media/operator/STICK");

private:
    std::unique_ptr<QProcess> bus_;
    std::unique_ptr<QProcess> service_;
};

TEST_F(UsbEject, UnmountsThenPowersOffTheObjectOwningTheMount) {
    StartService();
    // The service was given the mount without the final slash, so the lookup has to treat both
    // spellings as the same folder.
    EXPECT_TRUE(CanEjectStick(mountPoint + '/', address));
    EXPECT_FALSE(CanEjectStick("/media/operator/OTHER/", address));
    const UsbOutcome elsewhere = EjectStick("/media/operator/OTHER/", address);
    const UsbMessage notMounted =
        CannotEjectMessage(NotMountedByDiskServiceMessage("/media/operator/OTHER"));
    EXPECT_EQ(elsewhere.text, notMounted.text);
    EXPECT_EQ(elsewhere.outcome.detail, notMounted.detail);
    EXPECT_TRUE(elsewhere.outcome.detail.contains("/media/operator/OTHER"));

    const UsbOutcome ejected = EjectStick(mountPoint + '/', address);
    ASSERT_TRUE(ejected) << qPrintable(ejected.outcome.detail);
    // The exact list checks the order, and also that the refused eject of the other folder and the
    // two CanEjectStick() queries left no call behind.
    EXPECT_EQ(ServiceCalls(), QStringList({"Unmount " + kStickBlock, "PowerOff " + kStickDrive}));
}

TEST_F(UsbEject, ADriveThatCannotBePoweredOffIsOnlyUnmounted) {
    StartService({"--no-power-off"});
    ASSERT_TRUE(EjectStick(mountPoint, address));
    EXPECT_EQ(ServiceCalls(), QStringList({"Unmount " + kStickBlock}));
}

TEST_F(UsbEject, WithoutTheServiceNothingIsOfferedAndEjectSaysWhy) {
    // The bus is running but StartService() was not called, so nothing answers under the disk
    // service's name.
    EXPECT_FALSE(CanEjectStick(mountPoint, address));
    const UsbOutcome ejected = EjectStick(mountPoint, address);
    EXPECT_FALSE(ejected);
    // Only the part before the first colon is compared, as the cause follows it.
    EXPECT_TRUE(ejected.text.startsWith(CannotEjectMessage(QString()).text.section(':', 0, 0)))
        << qPrintable(ejected.text);
    EXPECT_TRUE(ejected.outcome.detail.contains("org.freedesktop.UDisks2"))
        << qPrintable(ejected.outcome.detail);
}

TEST_F(UsbEject, TheCommandLineEjectsAfterWritingWhenAsked) {
    TempFolder config;
    TempFolder sources;
    TempFolder drive;
    // Must come before StartService(), which hands the mount point to the service.
    mountPoint = drive.Path();
    StartService();
    // The temporary QSettings object writes its file when it is destroyed at the end of this
    // statement, so the setting is on disk before the program starts.
    QSettings(config.File("Local AppWizard-Generated Applications/Clipvane.conf"),
              QSettings::IniFormat)
        .setValue("Language/language", 1); // the Korean texts
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config.Path());
    env.insert("HOME", config.Path());
    // The command line takes no bus address. D-Bus reads this variable to find the system bus,
    // which puts the private bus in its place.
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", address);
    const ProgramRun run = RunProgram(
        QStringLiteral(CLI_PATH),
        {"usb", "play", drive.Path(), sources.Write("a.qmb", MovieFile("a.qmb", "A")), "--eject"},
        env, 60000);
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_EQ(run.out.trimmed().split('\n').last(), "USB 드라이브를 꺼냈습니다. 이제 빼도 됩니다.");
    EXPECT_EQ(drive.Read("usbplay/a.qmb"), MovieFile("a.qmb", "A"));
    EXPECT_EQ(ServiceCalls(), QStringList({"Unmount " + kStickBlock, "PowerOff " + kStickDrive}));
}

} // namespace
