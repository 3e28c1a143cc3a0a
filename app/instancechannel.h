#pragma once

#include "engine/base/toolpaths.h"

#include <QObject>
#include <QString>

class QLocalServer;

// The local socket between a running Clipvane and a second start on the same working folders:
// the second start hands over its file (or none) and ends; the running one raises its window
// and loads the file.

// The socket's name for the working folders of `paths`, the same for every start on them.
QString InstanceChannelName(const ToolPaths& paths);

// Hands `path` (may be empty) to the running instance listening on `name`. True when that
// instance took it within `timeoutMs`.
bool HandToRunningInstance(const QString& name, const QString& path, int timeoutMs = 3000);

// Listens on `name` for the files of later starts.
class InstanceChannel final : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(QObject* parent = nullptr);
    ~InstanceChannel() override;

    // Takes the name over from an instance that ended without closing it. False when it
    // cannot be listened on.
    bool Listen(const QString& name);

signals:
    // A later start handed this file over (empty: it only asked for the window).
    void fileHanded(const QString& path);

private:
    QLocalServer* server_;
};
