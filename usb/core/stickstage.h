#pragma once

#include "usb/core/stickio.h"
#include "usb/core/usboutcome.h"
#include "usb/core/usbwritewatch.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QFile;

// The files of one write run on the stick. Each file is first written under a temporary name in
// the folder it belongs in, flushed to the device and read back. When every file is staged, the
// commit writes a journal of the moves to the stick and flushes it; then a file that does not
// exist yet goes in with one rename, and one that is replaced is moved aside first; the earlier
// files go when every file is in place, and the journal last. A failure before the journal
// leaves the stick as it was; one after it takes the moves back (see stickrepair.h), and when
// even that fails, the journal stays for the next run or a repair to settle. Whatever temporary
// copy no journal names is removed when the stage is destroyed.
class StickStage {
public:
    // `root` is the stick's root, ending with a separator; `files` and `bytes` are what will be
    // staged in all, for the progress reports.
    StickStage(StickSync& sync, QString root, UsbWriteWatch& watch, int files, qint64 bytes);
    ~StickStage();
    StickStage(const StickStage&) = delete;
    StickStage& operator=(const StickStage&) = delete;

    // Copies `source` to a temporary file beside `finalPath`, flushes it and checks that its
    // length and checksum read back as the source's.
    UsbOutcome StageCopy(const QString& source, const QString& finalPath);
    // The same for a file made of `bytes`.
    UsbOutcome StageBytes(const QByteArray& bytes, const QString& finalPath);
    // Commits every staged file, in the order staged. What a finished write could not remove
    // (an earlier file moved aside, the journal) is named in `warnings`, the operator's texts.
    UsbOutcome PlaceAll(QStringList* warnings);
    // After a failure: removes the temporary copies that no journal names. Fails, naming them,
    // when some could not be removed.
    UsbOutcome Discard();

private:
    struct Staged {
        QString tempPath;
        QString finalPath;
    };

    // A new, empty file beside `finalPath` under a name no file has.
    UsbOutcome CreateTemp(const QString& finalPath, QFile& file, QString* tempPath);
    QString FreeTempName(const QString& folder);
    UsbOutcome FinishStaged(QFile& file, const QString& tempPath, const QString& finalPath,
                            qint64 length, const QByteArray& checksum);
    void Report(UsbWriteProgress::Stage stage, const QString& finalPath);
    UsbOutcome Cancelled() const;

    StickSync& sync_;
    QString root_;
    UsbWriteWatch& watch_;
    UsbWriteProgress progress_;
    QList<Staged> staged_;
    QStringList temporaries_; // the copies this run made that no journal names
    int nextTemp_ = 1;
};
