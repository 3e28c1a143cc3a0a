#include "engine/writers/qmbstreamcut.h"

#include "engine/base/filehelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

constexpr qint64 kChunkBytes = 1 << 16;
constexpr int kPatternBytes = 8;

// Offset just behind the first repeat of `pattern` at or after the current position, or -1.
// A byte that breaks a partial match restarts the count without being compared again.
qint64 FindRepeatEnd(QFile& stream, const QByteArray& pattern) {
    QByteArray chunk;
    qint64 offset = stream.pos();
    int matched = 0;
    for (;;) {
        chunk = stream.read(kChunkBytes);
        if (chunk.isEmpty()) {
            return -1;
        }
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            if (chunk[i] == pattern[matched]) {
                if (++matched == kPatternBytes) {
                    return offset + i + 1;
                }
            } else {
                matched = 0;
            }
        }
        offset += chunk.size();
    }
}

bool CopyRest(QFile& from, QIODevice& to) {
    for (;;) {
        const QByteArray chunk = from.read(kChunkBytes);
        if (chunk.isEmpty()) {
            return from.error() == QFileDevice::NoError;
        }
        if (to.write(chunk) != chunk.size()) {
            return false;
        }
    }
}

} // namespace

bool DropLeadingSegment(const QString& streamPath) {
    QFile stream(streamPath);
    if (!stream.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray pattern = stream.read(kPatternBytes);
    if (pattern.size() < kPatternBytes) {
        return false;
    }
    const qint64 end = FindRepeatEnd(stream, pattern);
    if (end < 0 || !stream.seek(end)) {
        return false;
    }

    const QFileInfo info(streamPath);
    QTemporaryFile cut(info.absolutePath() + u'/' + info.fileName() +
                       QStringLiteral(".cut-XXXXXX"));
    if (!cut.open()) {
        return false;
    }
    if (cut.write(pattern) != pattern.size() || !CopyRest(stream, cut) || !cut.flush()) {
        return false;
    }
    cut.setPermissions(stream.permissions());
    cut.close();
    stream.close();
    // The rename replaces the stream in one step; when it fails the stream stays as it was.
    if (!RenamePath(cut.fileName(), streamPath)) {
        return false;
    }
    cut.setAutoRemove(false);
    return true;
}
