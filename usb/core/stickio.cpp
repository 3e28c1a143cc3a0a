// The stick writer's name changes, the same on every platform.
#include "usb/core/stickio.h"

#include "engine/base/atomicfile.h"

#include <QFile>

Outcome StickSync::Rename(const QString& from, const QString& to) {
    const int error = ReplaceFile(from, to);
    return error != 0 ? Outcome::Failure(SystemErrorText(error)) : Outcome::Success();
}

Outcome StickSync::Remove(const QString& path) {
    QFile file(path);
    return file.remove() ? Outcome::Success() : Outcome::Failure(file.errorString());
}
