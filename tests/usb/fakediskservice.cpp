// A stand-in for the desktop's disk service on a private bus, for the eject tests:
//   fakediskservice BUS_ADDRESS MOUNT_POINT [--no-power-off]
// It owns the service name, answers GetManagedObjects with a system disk mounted at / and one
// stick whose file system is mounted at MOUNT_POINT, and prints each Unmount and PowerOff call as
// "<method> <object path>" on standard output. "ready" is printed once the name is owned.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>

#include <cstdio>

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;
// Lets the nested maps travel in a QVariant. The aliases are needed because the macro would read
// the commas of the full types as argument separators.
Q_DECLARE_METATYPE(Interfaces)
Q_DECLARE_METATYPE(ManagedObjects)

namespace {

constexpr char kRoot[] = "/org/freedesktop/UDisks2";
const QString kSystemBlock = QStringLiteral("/org/freedesktop/UDisks2/block_devices/sda1");
const QString kSystemDrive = QStringLiteral("/org/freedesktop/UDisks2/drives/Fixed_Disk");
const QString kStickBlock = QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdz1");
const QString kStickDrive = QStringLiteral("/org/freedesktop/UDisks2/drives/Test_Stick");

// The disk service's interface gives mount points as byte strings that end in a zero byte, not as
// D-Bus strings, so the terminator is part of the value.
QByteArray MountPointBytes(const QString& path) {
    return path.toUtf8() + '\0';
}

// The Drive path is the link a client follows from the mounted file system, which it unmounts, to
// the drive, which it powers off.
Interfaces Block(const QString& drive, const QString& mountPoint) {
    return {
        {"org.freedesktop.UDisks2.Block", {{"Drive", QVariant::fromValue(QDBusObjectPath(drive))}}},
        {"org.freedesktop.UDisks2.Filesystem",
         {{"MountPoints", QVariant::fromValue(QList<QByteArray>{MountPointBytes(mountPoint)})}}},
    };
}

Interfaces Drive(bool canPowerOff) {
    return {{"org.freedesktop.UDisks2.Drive", {{"CanPowerOff", canPowerOff}}}};
}

// As a virtual object it receives the calls for a whole tree of paths in handleMessage, so the
// block devices and drives need no objects of their own.
class DiskService final : public QDBusVirtualObject {
public:
    DiskService(QString mountPoint, bool canPowerOff)
        : mountPoint_(std::move(mountPoint)), canPowerOff_(canPowerOff) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString method = message.member();
        if (method == QLatin1String("GetManagedObjects") &&
            message.path() == QLatin1String(kRoot)) {
            // The system disk is listed so that a client must choose by mount point; if it chose
            // wrongly, the printed path would show it.
            const ManagedObjects objects{
                {QDBusObjectPath(kSystemBlock), Block(kSystemDrive, "/")},
                {QDBusObjectPath(kSystemDrive), Drive(false)},
                {QDBusObjectPath(kStickBlock), Block(kStickDrive, mountPoint_)},
                {QDBusObjectPath(kStickDrive), Drive(canPowerOff_)},
            };
            return connection.send(message.createReply(QVariant::fromValue(objects)));
        }
        // Name, interface and the single options dictionary must all match, or the caller gets an
        // error and nothing is printed. The object path is not checked, only printed, so whoever
        // reads the output has to compare it.
        const bool known = (method == QLatin1String("Unmount") &&
                            message.interface() == "org.freedesktop.UDisks2.Filesystem") ||
                           (method == QLatin1String("PowerOff") &&
                            message.interface() == "org.freedesktop.UDisks2.Drive");
        if (!known || message.signature() != QLatin1String("a{sv}")) {
            return connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.UDisks2.Error.Failed"),
                QStringLiteral("unexpected call %1 on %2").arg(method, message.path())));
        }
        std::printf("%s %s\n", qPrintable(method), qPrintable(message.path()));
        // Output to a pipe is buffered, so without the flush the line could stay behind. Printing
        // before the reply means the line is out by the time the caller learns of success.
        std::fflush(stdout);
        return connection.send(message.createReply());
    }

private:
    QString mountPoint_;
    bool canPowerOff_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("usage: fakediskservice BUS_ADDRESS MOUNT_POINT [--no-power-off]\n", stderr);
        return 2;
    }
    // The types must be registered before the first reply is built, since Qt cannot marshal them
    // otherwise.
    qDBusRegisterMetaType<QList<QByteArray>>();
    qDBusRegisterMetaType<Interfaces>();
    qDBusRegisterMetaType<ManagedObjects>();
    QDBusConnection bus = QDBusConnection::connectToBus(args[1], QStringLiteral("service"));
    DiskService service(args[2], !args.contains("--no-power-off"));
    // The object goes up before the name is claimed, so a client that sees the name finds the
    // object there. A failed connection also ends here, because registering on it fails.
    if (!bus.registerVirtualObject(QStringLiteral("/org/freedesktop"), &service,
                                   QDBusConnection::SubPath) ||
        !bus.registerService(QStringLiteral("org.freedesktop.UDisks2"))) {
        std::fprintf(stderr, "cannot serve: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    // Calls that arrive from here on are answered once the event loop runs.
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
