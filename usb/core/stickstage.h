#pragma once

#include "engine/base/outcome.h"
#include "usb/core/stickio.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The files of one write run on the stick. Each file is first written under a temporary name in
// the folder it belongs in, flushed to the device and read back; only when every file is staged
// are they renamed into place, in the order they were staged. A file already at a final name is
// moved aside first and put back when a later step fails, so a failed run leaves the stick's
// earlier files as they were. Whatever temporary copy is left when the stage is destroyed is
// removed; an earlier file moved aside is never removed unless the run succeeded.
class StickStage {
public:
    explicit StickStage(StickSync& sync) : sync_(sync) {}
    ~StickStage();
    StickStage(const StickStage&) = delete;
    StickStage& operator=(const StickStage&) = delete;

    // Copies `source` to a temporary file beside `finalPath`, flushes it and checks that its
    // length and checksum read back as the source's.
    Outcome StageCopy(const QString& source, const QString& finalPath);
    // The same for a file made of `bytes`.
    Outcome StageBytes(const QByteArray& bytes, const QString& finalPath);
    // Renames every staged file into place, flushing its folder after each. On failure the files
    // placed so far are taken back and the earlier ones restored.
    Outcome PlaceAll();

private:
    struct Staged {
        QString tempPath;
        QString finalPath;
        QString asidePath; // the earlier file of finalPath while the run is not finished
    };

    // A new, empty file beside `finalPath` under a name no file has.
    Outcome CreateTemp(const QString& finalPath, QFile& file, QString* tempPath);
    QString FreeTempName(const QString& folder);
    Outcome FinishStaged(QFile& file, const QString& tempPath, const QString& finalPath,
                         qint64 length, const QByteArray& checksum);
    Outcome PlaceOne(Staged& staged);
    void TakeBack(int placedCount);

    StickSync& sync_;
    QList<Staged> staged_;
    QStringList temporaries_; // the copies this run made that are not in place
    int nextTemp_ = 1;
};
