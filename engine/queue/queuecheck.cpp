/*
 * Decides before a conversion starts whether each queue item can run, and settles what the run
 * needs. An item goes through a chain of checks that ends at the first refusal: paths and board
 * sides first, then the source, loaded in the item's own work folder, then the checks that depend
 * on the resolved format, output and crop. Items that pass alone are compared as a group
 * afterwards, since a shared output shows only in the whole list. The heaviness tests answer from
 * the board and format where they can, and otherwise need the source size found by the check.
 */
#include "engine/queue/queuecheck.h"

#include "engine/base/filehelpers.h"
#include "engine/base/outputpathcheck.h"
#include "engine/base/progress.h"
#include "engine/board/formattable.h"
#include "engine/board/jobcheck.h"
#include "engine/job/conversionjob.h"
#include "engine/media/sourceload.h"

#include <QDir>
#include <QFileInfo>

#include <map>

namespace {

constexpr std::uint64_t kHeavyBoardPixels = 24576;
constexpr qint64 kHeavySourcePixels = 1280 * 720;

// The reason is copied from the stored outcome because `why` has been moved from by then. Dropping
// the work object also removes its folder, so a refused item leaves none behind.
PreparedItem Refused(PreparedItem prepared, Outcome why) {
    prepared.outcome = std::move(why);
    prepared.item.state = QueueState::Refused;
    prepared.item.reason = prepared.outcome.detail;
    prepared.work.reset();
    return prepared;
}

// The output's folder is there and takes a new file.
Outcome CheckOutputFolderOf(const QString& outputPath) {
    const QFileInfo folder(QFileInfo(outputPath).absolutePath());
    if (!folder.exists()) {
        return Outcome::Failure(
            QStringLiteral("the output folder %1 does not exist").arg(folder.filePath()));
    }
    if (!folder.isDir()) {
        return Outcome::Failure(
            QStringLiteral("the output folder %1 is not a folder").arg(folder.filePath()));
    }
    return CheckOutputFolder(outputPath);
}

// The output path with its extension replaced by the format's.
QString WithExtension(const QString& path, BoardFormat format) {
    const QFileInfo info(path);
    // Only the last extension is replaced, so a.b.qmb keeps a.b as its base. No dot is added here,
    // so the table's extension must carry its own.
    return info.absolutePath() + u'/' + info.completeBaseName() +
           QLatin1String(InfoOf(format).extension);
}

} // namespace

PreparedItem PrepareQueueItem(const QueueItem& item, const ToolPaths& tools,
                              const ItemWorkPlace& place, const StopToken& stop) {
    PreparedItem prepared;
    prepared.item = item;
    // This refers into `prepared`, so the changes below reach the returned item while `item` keeps
    // the values as queued.
    ConvertParams& job = prepared.item.job;
    job.sourcePath = QFileInfo(job.sourcePath).absoluteFilePath();
    job.outputPath = QFileInfo(job.outputPath).absoluteFilePath();
    if (Outcome folder = CheckOutputFolderOf(job.outputPath); !folder) {
        return Refused(std::move(prepared), std::move(folder));
    }
    if (!QFileInfo::exists(job.sourcePath)) {
        return Refused(std::move(prepared),
                       Outcome::Failure(QStringLiteral("%1 does not exist").arg(job.sourcePath),
                                        MessageId::SourceMissing));
    }
    if (Outcome sides = CheckBoardSides(job); !sides) {
        return Refused(std::move(prepared), std::move(sides));
    }
    // Made only after the checks that need no work folder, so an item refused by those never
    // creates one.
    prepared.work = std::make_unique<ItemWorkFolder>(place.parent, place.prefix, tools);
    if (!prepared.work->IsReady()) {
        // The text is taken out first: within the call below, `prepared` could be moved from
        // before its work object is asked for the error.
        const QString error = prepared.work->Error();
        return Refused(std::move(prepared), Outcome::Failure(error));
    }
    NullProgress progress;
    // Only the first frames: they tell a still picture from a movie and show that its pictures
    // decode; a movie stream's writer reads the source itself.
    SourceLoad load = LoadSource(job.sourcePath, prepared.work->Paths(), progress,
                                 LoadScope::StillOrMovie, nullptr, stop);
    if (!load.outcome) {
        return Refused(std::move(prepared), std::move(load.outcome));
    }
    // A still source queued for a movie format switches to the item's still format, so a.qmb may
    // become a.qia. Without such a format it falls through to the refusal below.
    if (load.sourceIsImage && !IsStillFormat(job.format) && item.stillFormat) {
        job.format = *item.stillFormat;
        job.outputPath = WithExtension(job.outputPath, job.format);
    }
    // Refuses both mismatches: a still picture for a movie format and a movie for a still one.
    if (load.sourceIsImage != IsStillFormat(job.format)) {
        const QString extension = QLatin1String(InfoOf(job.format).extension);
        return Refused(std::move(prepared),
                       Outcome::Failure(
                           load.sourceIsImage
                               ? QStringLiteral("%1 is a still picture: write .qia or .qib, not %2")
                                     .arg(job.sourcePath, extension)
                               : QStringLiteral("%1 is a movie: write .qmb, .qma or .qmd, not %2")
                                     .arg(job.sourcePath, extension)));
    }
    if (!ReadsSourceItself(InfoOf(job.format))) {
        // The frame writers read every preview frame.
        load = LoadSource(job.sourcePath, prepared.work->Paths(), progress, LoadScope::AllFrames,
                          nullptr, stop);
        if (!load.outcome) {
            return Refused(std::move(prepared), std::move(load.outcome));
        }
    }
    prepared.media = load.media;
    // Tested after the format is settled, since a switch to a still format can change which writer
    // runs.
    prepared.thumbnailPending = ReadsSourceItself(InfoOf(job.format)) && !load.sourceIsImage;
    // The preview size is known only after loading, and the crop must be filled before the plan
    // and CheckJob look at the job.
    if (item.wholePicture) {
        job.crop = {0, 0, static_cast<std::uint32_t>(load.media.previewWidth),
                    static_cast<std::uint32_t>(load.media.previewHeight)};
    }
    const ConversionPlan plan = PlanConversion(job);
    if (!plan.outcome) {
        return Refused(std::move(prepared), plan.outcome);
    }
    if (Outcome checked = CheckJob(job, load.media); !checked) {
        return Refused(std::move(prepared), std::move(checked));
    }
    // Comes after the possible change of extension, so the path tested is the one that will be
    // written.
    if (Outcome allowed = CheckOutputPath(job.sourcePath, job.outputPath); !allowed) {
        return Refused(std::move(prepared), std::move(allowed));
    }
    prepared.item.state = QueueState::Waiting;
    // Clears a reason left in the queued item, which would otherwise stay beside the waiting
    // state.
    prepared.item.reason.clear();
    prepared.outcome = Outcome::Success();
    return prepared;
}

void RefuseSharedOutputs(std::vector<PreparedItem>& items) {
    std::map<QString, std::vector<std::size_t>> writers;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].outcome) {
            // The cleaned path is the key, so /out/x/../a.qmb and /out/a.qmb fall into one group.
            writers[QDir::cleanPath(QFileInfo(items[i].item.job.outputPath).absoluteFilePath())]
                .push_back(i);
        }
    }
    for (const auto& [output, group] : writers) {
        if (group.size() < 2) {
            continue;
        }
        QStringList sources;
        for (const std::size_t i : group) {
            sources << items[i].item.job.sourcePath;
        }
        // The sources but the last are joined by commas: a, b and c give "a, b and c". All places
        // are filled by one arg() call, so a percent sign in a path is not taken for another
        // place.
        const QString why =
            QStringLiteral("%1 and %2 both write %3")
                .arg(QStringList(sources.begin(), sources.end() - 1).join(QStringLiteral(", ")),
                     sources.back(), output);
        for (const std::size_t i : group) {
            // The message was built before this loop, so moving the items out and back cannot
            // change it.
            items[i] = Refused(std::move(items[i]), Outcome::Failure(why));
        }
    }
}

std::optional<bool> IsExtractionHeavyUnprobed(const QueueItem& item) {
    const BoardGeometry board = BoardGeometryOf(item.job);
    // The limit itself is not heavy: 192 x 128 is exactly 24,576 pixels and goes on to the format
    // test. The product is taken in 64 bits so that large sides do not wrap.
    if (std::uint64_t(board.boardWidth) * board.boardHeight > kHeavyBoardPixels) {
        return true;
    }
    if (InfoOf(item.job.format).family != BoardFamily::FrameSequence) {
        return false;
    }
    return std::nullopt;
}

bool IsExtractionHeavy(const PreparedItem& item) {
    if (const std::optional<bool> known = IsExtractionHeavyUnprobed(item.item)) {
        return *known;
    }
    // Reached only for a frame sequence on a board within the limit, where the source size
    // decides.
    return qint64(item.media.width) * item.media.height > kHeavySourcePixels;
}
