// Safe removal on Linux: UDisks2 over D-Bus. The block device whose file system is mounted at the
// mount point is found in the service's managed objects; its file system is unmounted and its
// drive powered off.
#include "usb/core/stickeject.h"

#include "usb/core/usbmessages.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QUuid>

namespace {

constexpr char kService[] = "org.freedesktop.UDisks2";
constexpr char kManagerPath[] = "/org/freedesktop/UDisks2";
constexpr char kBlock[] = "org.freedesktop.UDisks2.Block";
constexpr char kFilesystem[] = "org.freedesktop.UDisks2.Filesystem";
constexpr char kDrive[] = "org.freedesktop.UDisks2.Drive";
constexpr int kQueryTimeoutMs = 5000;
// Unmounting has to write out whatever is still cached for the stick, so these calls may take far
// longer than a query.
constexpr int kEjectTimeoutMs = 60000;

// D-Bus object paths of the mounted block device and of its drive. `canPowerOff` starts false, so
// a drive that the service does not list is never asked to power off.
struct StickObjects {
    QString block;
    QString drive;
    bool canPowerOff = false;
};

// A connection to the bus that is closed again when it goes.
class Bus {
public:
    // An empty address takes the shared system bus and leaves `name_` empty, which tells the
    // destructor not to close it. Any other address opens a private connection under a fresh UUID,
    // because Qt hands back the existing connection when a name is used twice.
    explicit Bus(const QString& address)
        : name_(address.isEmpty()
                    ? QString()
                    : QStringLiteral("clipvane-disks-") + QUuid::createUuid().toString()),
          connection_(address.isEmpty() ? QDBusConnection::systemBus()
                                        : QDBusConnection::connectToBus(address, name_)) {}
    ~Bus() {
        if (!name_.isEmpty()) {
            QDBusConnection::disconnectFromBus(name_);
        }
    }
    QDBusConnection& Connection() { return connection_; }

private:
    // Must stay declared before `connection_`: members are initialised in this order, and
    // `connection_` is opened under this name.
    QString name_;
    QDBusConnection connection_;
};

// Both sides of the mount point comparison go through this: "/media/STICK/" becomes
// "/media/STICK". The size check keeps the root "/" from becoming empty.
QString WithoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(u'/')) {
        path.chop(1);
    }
    return path;
}

// MountPoints is an array of NUL-terminated byte strings.
QStringList MountPointsOf(const QVariant& value) {
    // QtDBus leaves the nested byte arrays undecoded in a QDBusArgument, which is read element by
    // element here. A value that already holds a list is taken directly, and a missing property
    // gives an empty list, so it matches no mount point.
    QStringList points;
    QList<QByteArray> raw;
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument array = value.value<QDBusArgument>();
        array.beginArray();
        while (!array.atEnd()) {
            QByteArray point;
            array >> point;
            raw.append(point);
        }
        array.endArray();
    } else {
        raw = value.value<QList<QByteArray>>();
    }
    for (QByteArray point : raw) {
        // The terminator would otherwise stay in the decoded name, and no comparison with a plain
        // path would succeed.
        if (point.endsWith('\0')) {
            point.chop(1);
        }
        points.append(WithoutTrailingSlash(QFile::decodeName(point)));
    }
    return points;
}

QString ObjectPathOf(const QVariant& value) {
    return value.value<QDBusObjectPath>().path();
}

// Reads a{oa{sa{sv}}}: the interfaces and properties of every object the service manages.
using Interfaces = QMap<QString, QVariantMap>;
// The argument is a read cursor, so the reads must follow the signature exactly: object path, then
// a map of interface name to properties. Each begin call needs its end call before the next entry
// is read. The result is keyed by object path, which lets FindStick go from a block device to its
// drive by lookup.
QMap<QString, Interfaces> ReadManagedObjects(const QDBusArgument& argument) {
    QMap<QString, Interfaces> objects;
    argument.beginMap();
    while (!argument.atEnd()) {
        argument.beginMapEntry();
        QDBusObjectPath path;
        argument >> path;
        Interfaces interfaces;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            QString name;
            QVariantMap properties;
            argument >> name >> properties;
            argument.endMapEntry();
            interfaces.insert(name, properties);
        }
        argument.endMap();
        argument.endMapEntry();
        objects.insert(path.path(), interfaces);
    }
    argument.endMap();
    return objects;
}

// Fills `stick` and returns true for the first object whose file system is mounted at
// `mountPoint`. Otherwise `reason` is set, whether the bus could not be reached, the query failed
// or no object matched.
bool FindStick(QDBusConnection& bus, const QString& mountPoint, StickObjects* stick,
               UsbMessage* reason) {
    if (!bus.isConnected()) {
        *reason = {bus.lastError().message(), bus.lastError().message()};
        return false;
    }
    const QDBusMessage reply = bus.call(
        QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kManagerPath),
                                       QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                       QStringLiteral("GetManagedObjects")),
        QDBus::Block, kQueryTimeoutMs);
    // An error reply, a timeout included, is also a message, so the type is checked before the
    // arguments are read.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        *reason = {reply.errorMessage(), reply.errorMessage()};
        return false;
    }
    const QMap<QString, Interfaces> objects =
        ReadManagedObjects(reply.arguments().front().value<QDBusArgument>());
    // Brought to the same form as the names from MountPointsOf, since the match is by exact
    // string.
    const QString wanted = WithoutTrailingSlash(QDir::cleanPath(mountPoint));
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto filesystem = it->constFind(QLatin1String(kFilesystem));
        if (filesystem == it->cend() ||
            !MountPointsOf(filesystem->value(QStringLiteral("MountPoints"))).contains(wanted)) {
            continue;
        }
        stick->block = it.key();
        stick->drive =
            ObjectPathOf(it->value(QLatin1String(kBlock)).value(QStringLiteral("Drive")));
        // The drive is an object of its own in the same reply. When its path is not among the
        // objects, `canPowerOff` becomes false and the stick can still be unmounted.
        const auto drive = objects.constFind(stick->drive);
        stick->canPowerOff =
            drive != objects.cend() &&
            drive->value(QLatin1String(kDrive)).value(QStringLiteral("CanPowerOff")).toBool();
        return true;
    }
    *reason = NotMountedByDiskServiceMessage(wanted);
    return false;
}

// Serves both Unmount and PowerOff, whose only argument is a map of options. Blocks until the
// service answers or the timeout passes; anything but a proper reply fails with the service's text
// in `reason`.
bool CallWithOptions(QDBusConnection& bus, const QString& path, const char* interface,
                     const char* method, UsbMessage* reason) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(kService), path, QLatin1String(interface), QLatin1String(method));
    // The empty map has to be sent all the same, as it is part of the method's signature; it asks
    // for the default behaviour.
    call << QVariantMap();
    const QDBusMessage reply = bus.call(call, QDBus::Block, kEjectTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        *reason = {reply.errorMessage(), reply.errorMessage()};
        return false;
    }
    return true;
}

} // namespace

// Asks the service afresh at each call and blocks meanwhile, for up to five seconds on the query.
// The reason for a "no" is dropped.
bool CanEjectStick(const QString& mountPoint, const QString& busAddress) {
    Bus bus(busAddress);
    StickObjects stick;
    UsbMessage reason;
    return FindStick(bus.Connection(), mountPoint, &stick, &reason);
}

// Unmount comes first, and its failure ends the work with the drive still powered. The objects are
// looked up once, before the unmount, because afterwards the mount point would no longer lead to
// the drive.
UsbOutcome EjectStick(const QString& mountPoint, const QString& busAddress) {
    Bus bus(busAddress);
    StickObjects stick;
    UsbMessage reason;
    if (!FindStick(bus.Connection(), mountPoint, &stick, &reason) ||
        !CallWithOptions(bus.Connection(), stick.block, kFilesystem, "Unmount", &reason)) {
        return UsbOutcome::Failure(CannotEjectMessage(reason));
    }
    // A drive that cannot power off counts as ejected once unmounted. If PowerOff itself fails,
    // the outcome is a failure although the file system is already unmounted.
    if (stick.canPowerOff &&
        !CallWithOptions(bus.Connection(), stick.drive, kDrive, "PowerOff", &reason)) {
        return UsbOutcome::Failure(CannotEjectMessage(reason));
    }
    return UsbOutcome::Success();
}
