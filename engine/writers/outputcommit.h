#pragma once

#include "engine/base/outcome.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class AtomicFile;
class QLockFile;

// The commit of a board file and its thumbnail as one pair. While a lock beside the output is
// held, the output's temporary file is renamed over it and then the thumbnail's over
// NAME.bmp, and the folder is flushed; so two jobs writing one output never leave one's board
// file beside the other's thumbnail. From the output's rename on, the job is done: a stop no
// longer applies, and a thumbnail that cannot be written takes the earlier one away.
// What becomes of NAME.bmp beside the output.
struct ThumbnailPlan {
    QString path;
    std::optional<QByteArray> bytes; // the new thumbnail, when one was made
    QString missing;                 // else why there is none
    // Whether NAME.bmp is the job's to change: the new thumbnail replaces an earlier one, or,
    // when none could be made, the earlier one is removed. False: it is left as it is (none
    // was asked for, or the name is the source's or not a regular file's).
    bool replaces = false;
};

class OutputCommit {
public:
    explicit OutputCommit(ThumbnailPlan thumbnail);
    ~OutputCommit();
    OutputCommit(const OutputCommit&) = delete;
    OutputCommit& operator=(const OutputCommit&) = delete;

    // Commits the writer's output, then the thumbnail. False, with the output's error in
    // `output`, when the output was not committed (nothing was replaced then).
    bool Commit(AtomicFile& output);
    // For an output that its writer put in place without Commit: the thumbnail and the flush.
    // False when the wait before the commit refused it (Refusal); nothing was touched then.
    bool CommitBeside(const QString& outputPath);

    // What the pair waits for before anything is replaced, such as the thumbnail's frame that
    // is decoded beside the writer: called once, at the first Commit or CommitBeside, it may
    // change the thumbnail's plan. A failure commits nothing; Commit abandons the output with
    // its detail.
    void SetBeforeCommit(std::function<Outcome(ThumbnailPlan&)> before) {
        before_ = std::move(before);
    }
    // The wait's failure; success while it has not refused.
    const Outcome& Refusal() const { return refusal_; }

    // Called right after the output was renamed into place, before its thumbnail: a seam for
    // the tests that must catch a job there.
    void SetCommittedHook(std::function<void()> hook) { committedHook_ = std::move(hook); }

    // True from the moment the output was renamed into place.
    bool Committed() const { return committed_.load(); }
    bool ThumbnailWritten() const { return thumbnailMissing_.isEmpty(); }
    QString ThumbnailMissing() const { return thumbnailMissing_; }
    // Why the output's folder could not be flushed after the rename; empty when it was.
    QString FolderFlushError() const { return folderFlushError_; }

private:
    bool WaitBeforeCommit();
    void PrepareThumbnail();
    bool Lock(const QString& outputTarget, QString* error);
    void FinishPair(const QString& outputTarget);

    ThumbnailPlan plan_;
    QString thumbnailMissing_;
    std::unique_ptr<AtomicFile> thumbnailFile_;
    std::unique_ptr<QLockFile> lock_;
    std::atomic<bool> committed_{false};
    std::function<void()> committedHook_;
    std::function<Outcome(ThumbnailPlan&)> before_;
    Outcome refusal_ = Outcome::Success();
    QString folderFlushError_;
};

// The name of the lock that OutputCommit holds beside `outputTarget`: short and hidden
// (".cvXXXXXXXX.lck"), so it fits beside a name of any allowed length.
QString OutputLockPath(const QString& outputTarget);
