#include "engine/media/sourceload.h"

#include "engine/base/filehelpers.h"
#include "engine/base/systemerror.h"
#include "engine/base/toolrunner.h"
#include "engine/media/ffmpegprogress.h"
#include "engine/media/mediacommands.h"
#include "engine/media/previewsize.h"
#include "engine/media/probereport.h"
#include "engine/media/shownpicture.h"
#include "engine/picture/plainpng.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int kExtractionCreepMs = 10;

Outcome Unsupported(const QString& detail) {
    return Outcome::Failure(detail, MessageId::UnsupportedFormat);
}

// A failure of this system rather than of the source: no string-table entry of its own.
Outcome SystemFailure(const QString& detail) {
    return Outcome::Failure(detail);
}

// Why a tool gave nothing: `nothing` with the tool's cause, or why it could not start. A cause
// that is the system's (a failed write) is not the source's fault.
Outcome ToolGaveNothing(const ToolLaunch& launch, const QString& nothing) {
    const QString detail =
        launch.Started() ? nothing + QStringLiteral(" (") + launch.Cause() + u')' : launch.Cause();
    return HoldsSystemErrorText(launch.CauseLine()) ? SystemFailure(detail) : Unsupported(detail);
}

// ffmpeg refuses a picture whose (width + 128) x (height + 128) reaches a quarter gigapixel
// (INT_MAX / 8).
constexpr qint64 kFfmpegPictureLimit = std::numeric_limits<int>::max() / 8;

bool BeyondFfmpegPictureLimit(const QSize& size) {
    return size.isValid() &&
           (qint64(size.width()) + 128) * (qint64(size.height()) + 128) >= kFfmpegPictureLimit;
}

// Why a source that ffprobe found no picture in gives none, in plain words.
Outcome NoPictureOutcome(const QString& sourcePath, const ToolLaunch& probe) {
    if (!probe.Started()) {
        return Unsupported(probe.Cause());
    }
    QImageReader reader(sourcePath);
    reader.setAutoTransform(false);
    if (const QSize size = reader.size(); BeyondFfmpegPictureLimit(size)) {
        return Unsupported(QStringLiteral("%1 is a picture of %2 x %3 pixels, more than ffmpeg "
                                          "decodes (about 268 million pixels)")
                               .arg(sourcePath)
                               .arg(size.width())
                               .arg(size.height()));
    }
    return Unsupported(
        QStringLiteral("%1 holds no picture that ffmpeg can decode").arg(sourcePath));
}

// True when ffprobe listed more streams on its standard error than its report holds: its
// report was cut short (a write that failed in ffprobe, which it does not report).
bool ProbeReportCutShort(const QString& logPath, const ToolLaunch& probe) {
    static const QRegularExpression listed(QStringLiteral(R"(^\s*Stream #\d+:\d+)"),
                                           QRegularExpression::MultilineOption);
    const qsizetype found = probe.ErrorTail().count(listed);
    QFile log(logPath);
    const QByteArray report = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    return found > report.count("[/STREAM]");
}

// Adds what a tool wrote to its standard error to the end of the log.
void AppendToolErrors(const QString& logPath, const ToolLaunch& launch) {
    const QString errors = launch.ErrorTail();
    if (errors.isEmpty()) {
        return;
    }
    QFile log(logPath);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        log.write(QByteArrayLiteral("\n[standard error of ") + launch.program.toLocal8Bit() +
                  QByteArrayLiteral("]\n") + errors.toLocal8Bit());
    }
}

Outcome CheckSourceFile(const QString& sourcePath) {
    const QFileInfo info(sourcePath);
    if (sourcePath.isEmpty() || !info.exists()) {
        return Unsupported(QStringLiteral("%1 does not exist").arg(sourcePath));
    }
    if (!info.isFile()) {
        return Unsupported(QStringLiteral("%1 is not a file").arg(sourcePath));
    }
    if (info.size() < 1) {
        return Unsupported(QStringLiteral("%1 is empty").arg(sourcePath));
    }
    QFile file(sourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return Unsupported(QStringLiteral("%1 cannot be read").arg(sourcePath));
    }
    return Outcome::Success();
}

// Where the frames are written before they replace the previous source's.
QString IncomingFolderOf(const QString& clipFolder) {
    QString folder = clipFolder;
    if (!folder.isEmpty() && IsPathSeparator(folder.back())) {
        folder.chop(1);
    }
    return folder + QStringLiteral(".incoming/");
}

void RemoveIncomingFolder(const QString& incoming) {
    DeleteFilesInFolder(incoming);
    QDir().rmdir(incoming);
}

// Follows the frames ffmpeg writes into `folder` while the load waits for it: tells the watcher
// of every frame that is complete, and stops ffmpeg when the watcher cancels.
class ArrivalWatch {
public:
    ArrivalWatch(LoadWatcher* watcher, QString folder, ToolLaunch& extract)
        : watcher_(watcher), folder_(std::move(folder)), extract_(extract) {
        if (watcher_ == nullptr) {
            return;
        }
        timer_.setInterval(kPollMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
        Poll(); // frames made while the probe ran are there already
    }

    bool Cancelled() const { return cancelled_; }

private:
    static constexpr int kPollMs = 10;

    void Poll() {
        if (!cancelled_ && watcher_->CancelRequested()) {
            cancelled_ = true;
            timer_.stop();
            if (extract_.process) {
                extract_.process->kill();
            }
            return;
        }
        int available = available_;
        // A frame is complete once the next one exists, or when its bytes are all there.
        while (QFileInfo::exists(PreviewFramePath(folder_, available + 2)) ||
               PngFileComplete(PreviewFramePath(folder_, available + 1))) {
            ++available;
        }
        if (available > available_) {
            available_ = available;
            watcher_->FramesArrived(available_);
        }
    }

    LoadWatcher* watcher_;
    QString folder_;
    ToolLaunch& extract_;
    QTimer timer_;
    int available_ = 0;
    bool cancelled_ = false;
};

// Replaces the frames in clipFolder with frames `first` to `last` of `incoming`. Empty when
// done, else why not, with the system's cause.
QString MoveFramesIn(const QString& incoming, const QString& clipFolder, int first, int last) {
    if (const QString made = MakeFolderPath(clipFolder); !made.isEmpty()) {
        return made;
    }
    DeleteFilesInFolder(clipFolder);
    for (int n = first; n <= last; ++n) {
        if (const QString moved =
                MovePath(PreviewFramePath(incoming, n), PreviewFramePath(clipFolder, n));
            !moved.isEmpty()) {
            return moved;
        }
    }
    return {};
}

} // namespace

QString PreviewFramePath(const QString& folder, int number) {
    return folder + QStringLiteral("img_%1.png").arg(number, 4, 10, QChar(u'0'));
}

int CountPreviewFrames(const QString& folder) {
    int count = 0;
    while (QFileInfo(PreviewFramePath(folder, count + 1)).isFile()) {
        ++count;
    }
    return count;
}

SourceLoad LoadSource(const QString& sourcePath, const ToolPaths& paths, ProgressSink& progress,
                      LoadScope scope, LoadWatcher* watcher, const StopToken& stop) {
    SourceLoad load;
    load.outcome = CheckSourceFile(sourcePath);
    if (!load.outcome) {
        return load;
    }

    const bool allFrames = scope == LoadScope::AllFrames;
    const QString incoming = IncomingFolderOf(paths.clipFolder);
    if (const QString made = MakeFolderPath(incoming); !made.isEmpty()) {
        load.outcome = SystemFailure(made);
        return load;
    }
    // The bar follows ffmpeg's report once the probe has told the source's length.
    ToolLaunch extract;
    extract.stop = stop;
    std::optional<FfmpegProgress> extracted;
    if (allFrames) {
        extract.onOutputLine = [&](const QByteArray& line) {
            if (extracted && extracted->Feed(line)) {
                progress.SetStage(ProgressStage::ReadingSource, extracted->Percent());
                progress.SetProgress(extracted->Percent() * 10, extracted->Percent() * 10);
            }
        };
    }
    // The thumbnail frame is written over one file and renamed to its number at the end.
    const QString lastFrame = incoming + QStringLiteral("last.png");
    const QString progressReport = incoming + QStringLiteral("progress.txt");
    // The extraction starts beside the probe, as for a source that needs no filters, with ffmpeg
    // working out the preview size; the probe then says whether it was the right one.
    bool early =
        allFrames ? ExtractPreviewFramesOfAnySize(extract, paths.ffmpegPath, sourcePath, incoming)
                  : ExtractLastFrameOfAnySize(extract, paths.ffmpegPath, sourcePath, lastFrame,
                                              progressReport, kThumbnailFrame);
    // A load that ends before its own extraction leaves no staging folder behind.
    struct EarlyFrames {
        ToolLaunch& extract;
        QString incoming;
        bool kept = false;
        ~EarlyFrames() {
            if (!kept) {
                extract.Reset();
                RemoveIncomingFolder(incoming);
            }
        }
    } earlyFrames{extract, incoming};

    ToolLaunch probe;
    probe.stop = stop;
    ProbeSource(probe, paths.ffprobePath, sourcePath, paths.logPath, paths.programFolder);
    WaitForTool(probe);
    if (const QString unwritten = probe.OutputError(); !unwritten.isEmpty()) {
        load.outcome = SystemFailure(QStringLiteral("the probe report: ") + unwritten);
        return load;
    }
    const std::optional<ProbeReport> report = ReadProbeReport(paths.logPath);
    if (!report && ReportHasAudio(paths.logPath)) {
        load.outcome = Outcome::Failure(
            QStringLiteral("%1 holds sound but no picture").arg(sourcePath), MessageId::NoPicture);
        return load;
    }
    if (!report && probe.Started() && ProbeReportCutShort(paths.logPath, probe)) {
        load.outcome = SystemFailure(
            QStringLiteral("ffprobe's report of %1 lacks streams that ffprobe found (%2)")
                .arg(sourcePath, probe.Cause()));
        return load;
    }
    if (!report) {
        // ffprobe's own words stay in the log; the operator gets the cause.
        AppendToolErrors(paths.logPath, probe);
        load.outcome = NoPictureOutcome(sourcePath, probe);
        return load;
    }

    MediaInfo media;
    int rotation = report->rotation;
    if (rotation == 0 && report->codecName == "MJPEG") {
        rotation = ExifRotation(sourcePath); // ffmpeg turns JPEG pictures by their EXIF too
    }
    DescribeShownPicture(media, *report, rotation);
    media.paceFps = PaceFpsFor(*report);
    ApplyPreviewSize(media);

    earlyFrames.kept = true; // from here on the load's own ends clean up
    const bool lengthKnown =
        allFrames && (report->durationMs.value_or(0) > 0 || report->frameCount > 0);
    if (lengthKnown) {
        extracted.emplace(report->durationMs.value_or(0), report->frameCount);
    }
    progress.SetStage(ProgressStage::ReadingSource, lengthKnown ? 0 : -1);
    progress.SetProgress(0, lengthKnown ? 0 : 1000);
    progress.StartProgressCreep(kExtractionCreepMs);
    if (early && !SourceFilters(media).isEmpty()) {
        early = false; // the source needs its filters: the frames so far are not its own
        extract.Reset();
    }
    if (allFrames && watcher != nullptr) {
        MediaInfo begun = media;
        const double rate = PreviewRate(media, *report);
        begun.frameDurationMs = rate > 0 ? static_cast<int>(std::ceil(1000.0 / rate)) : 0;
        watcher->LoadBegins(begun, incoming,
                            static_cast<int>(std::lround(PromisedPreviewFrames(media, *report))));
    }
    const auto startExtraction = [&] {
        allFrames
            ? ExtractPreviewFrames(extract, paths.ffmpegPath, sourcePath, incoming,
                                   media.previewWidth, media.previewHeight, SourceFilters(media))
            : ExtractLastFrame(extract, paths.ffmpegPath, sourcePath, lastFrame, progressReport,
                               kThumbnailFrame, media.previewWidth, media.previewHeight,
                               SourceFilters(media));
    };
    if (!early) {
        startExtraction();
    }
    bool cancelled = false;
    for (;;) {
        {
            ArrivalWatch arrivals(allFrames ? watcher : nullptr, incoming, extract);
            WaitForTool(extract);
            cancelled = arrivals.Cancelled() || stop.StopRequested(); // a watcher's or a job stop
        }
        // Should ffmpeg have seen another size than the probe, the frames are made again at the
        // probe's.
        if (cancelled || !early ||
            QImageReader(allFrames ? PreviewFramePath(incoming, 1) : lastFrame).size() ==
                QSize(media.previewWidth, media.previewHeight)) {
            break;
        }
        early = false;
        startExtraction();
    }
    progress.StopProgressCreep();
    if (cancelled) {
        RemoveIncomingFolder(incoming);
        load.cancelled = true;
        load.outcome = Outcome::Failure(QStringLiteral("loading %1 was cancelled").arg(sourcePath));
        return load;
    }

    int frames = 0;
    QString unmoved;
    if (allFrames) {
        frames = CountPreviewFrames(incoming);
    } else {
        frames = std::min(FramesInProgressReport(progressReport), kThumbnailFrame);
        if (frames < 1 || !QFileInfo(lastFrame).isFile()) {
            frames = 0;
        } else {
            unmoved = MovePath(lastFrame, PreviewFramePath(incoming, frames));
        }
    }
    if (frames < 1) {
        RemoveIncomingFolder(incoming);
        load.outcome = ToolGaveNothing(
            extract, QStringLiteral("ffmpeg wrote no preview frames for %1").arg(sourcePath));
        return load;
    }
    const int firstMoved = allFrames ? 1 : frames;
    if (unmoved.isEmpty()) {
        unmoved =
            MoveFramesIn(incoming, paths.clipFolder, firstMoved, allFrames ? frames : firstMoved);
    }
    RemoveIncomingFolder(incoming);
    if (!unmoved.isEmpty()) {
        load.outcome = SystemFailure(QStringLiteral("the preview frames: ") + unmoved);
        return load;
    }

    if (allFrames) {
        SetFrameTiming(media, *report, frames);
    } else {
        media.frameCount = frames; // the frames up to the thumbnail's: no timing, no short read
        media.framesCounted = false;
        media.frameRate = std::max(PreviewRate(media, *report), 0.0);
        media.promisedSeconds = report->durationMs.value_or(0) / 1000.0;
    }
    load.media = media;
    load.sourceIsImage = frames <= 1;
    load.outcome = Outcome::Success();
    return load;
}

void ClearPreviewFrames(const QString& clipFolder) {
    DeleteFilesInFolder(clipFolder);
    RemoveIncomingFolder(IncomingFolderOf(clipFolder));
}

QString ShortReadNote(const MediaInfo& media, const QString& pattern) {
    if (!media.shortRead) {
        return {};
    }
    return QString(pattern)
        .replace(QLatin1String("%1"), QString::number(media.readSeconds, 'f', 1))
        .replace(QLatin1String("%2"), QString::number(media.promisedSeconds, 'f', 1));
}

QString SourceInfoLine(const MediaInfo& media, const QString& sourceWord,
                       const QString& sampleWord) {
    return QString::asprintf("%s W:%d,H:%d x %3.1f %s W:%d,H:%d", qUtf8Printable(sourceWord),
                             media.width, media.height, media.previewScale / 1000.0,
                             qUtf8Printable(sampleWord), media.previewWidth, media.previewHeight);
}
