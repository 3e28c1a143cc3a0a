/*
 * Carries one file path from a second start to the running instance over a local socket. Both
 * sides derive the socket name from the clip folder, so copies on different folders don't meet.
 * The sender writes one UTF-8 line and waits for a fixed answer line; the listener answers first
 * and only then emits the path. That order matters because the receiving slot may load a whole
 * file while the sender is still waiting.
 */
#include "app/instancechannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

constexpr char kTaken[] = "taken\n";

} // namespace

QString InstanceChannelName(const ToolPaths& paths) {
    const QByteArray folder = QDir(paths.clipFolder).absolutePath().toUtf8();
    // Sixteen hex digits of the hash keep the name at 25 characters, however long the folder path
    // is.
    return QStringLiteral("clipvane-") +
           QString::fromLatin1(
               QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
}

bool HandToRunningInstance(const QString& name, const QString& path, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    // The newline ends the message, so an empty path still arrives as a complete line.
    socket.write(path.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    QByteArray answer;
    // Each wait has its own `timeoutMs`; a timeout leaves the answer incomplete and the comparison
    // below false.
    while (!answer.endsWith('\n') && socket.waitForReadyRead(timeoutMs)) {
        answer += socket.readAll();
    }
    return answer == kTaken;
}

InstanceChannel::InstanceChannel(QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) {
                    return;
                }
                const QString path = QString::fromUtf8(socket->readLine()).trimmed();
                socket->write(kTaken);
                socket->flush();
                emit fileHanded(path);
            });
        }
    });
}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::Listen(const QString& name) {
    // The caller holds the working folder's lock: a socket of that name is a dead one's.
    QLocalServer::removeServer(name);
    return server_->listen(name);
}
