#pragma once

#include <QFile>
#include <QString>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

// Makes a folder refuse new files for the life of the object: by its permissions, and where
// those do not bind (a test run as root) by the file system's immutable flag. Enforced() is
// false when neither works, and the caller skips.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString path) : path_(std::move(path)) {
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::ExeGroup);
        if (!CanCreate()) {
            enforced_ = true;
            return;
        }
#ifdef Q_OS_LINUX
        immutable_ = SetImmutable(true);
        enforced_ = immutable_ && !CanCreate();
#endif
    }
    ~ReadOnlyFolder() {
#ifdef Q_OS_LINUX
        if (immutable_) {
            SetImmutable(false);
        }
#endif
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Enforced() const {
        return enforced_;
    }

private:
    bool CanCreate() const {
        QFile probe(path_ + QStringLiteral("/.write-probe"));
        if (!probe.open(QIODevice::WriteOnly)) {
            return false;
        }
        probe.close();
        probe.remove();
        return true;
    }

#ifdef Q_OS_LINUX
    bool SetImmutable(bool on) const {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    bool immutable_ = false;
#endif

    QString path_;
    bool enforced_ = false;
};
