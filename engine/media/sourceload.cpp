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
    // The product is taken in 64 bits because it can exceed int. A 16256 x 16256 picture is just
    // refused: 16384 x 16384 is 268435456, one above the limit. An invalid size means the reader
    // could not tell, and then this is not given as the cause.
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
    // Appending keeps the report ffprobe has already written to the same file.
    if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        log.write(QByteArrayLiteral("\n[standard error of ") + launch.program.toLocal8Bit() +
                  QByteArrayLiteral("]\n") + errors.toLocal8Bit());
    }
}

// Runs before any tool starts, so that a missing, empty or unreadable file is reported as such and
// not as a tool's failure. The final open tests actual read access.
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
    // Both "clips" and "clips/" become "clips.incoming/". The folder lies beside the clip folder,
    // not inside it, so emptying the clip folder does not touch the new frames.
    if (!folder.isEmpty() && IsPathSeparator(folder.back())) {
        folder.chop(1);
    }
    return folder + QStringLiteral(".incoming/");
}

void RemoveIncomingFolder(const QString& incoming) {
    DeleteFilesInFolder(incoming);
    // rmdir removes only an empty folder, so the files have to go first.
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

    // Not owned. Null turns the watch off: no timer runs, and Cancelled stays false.
    LoadWatcher* watcher_;
    QString folder_;
    // The launch must outlive the watch, which reads its process on a cancel.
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
    // Counting stops at the first gap: with frames 1, 2 and 4 present the result is 2.
    while (QFileInfo(PreviewFramePath(folder, count + 1)).isFile()) {
        ++count;
    }
    return count;
}

// One load from its check to its frames, in two steps: Begin (the check, the probe and the
// extraction started) and Complete (the wait for ffmpeg and the frames moved in). Between them
// the extraction runs on.
class LoadRun {
public:
    LoadRun(const QString& sourcePath, const ToolPaths& paths, ProgressSink& progress,
            LoadScope scope, LoadWatcher* watcher, const StopToken& stop)
        : sourcePath_(sourcePath), paths_(paths), progress_(&progress),
          allFrames_(scope == LoadScope::AllFrames),
          framesDecoded_(scope == LoadScope::StillOrMovie ? kStillOrMovieFrames : kThumbnailFrame),
          watcher_(watcher), incoming_(IncomingFolderOf(paths.clipFolder)),
          lastFrame_(incoming_ + QStringLiteral("last.png")),
          progressReport_(incoming_ + QStringLiteral("progress.txt")) {
        extract_.stop = stop;
    }

    // A run dropped before its end leaves no tool and no staging folder behind.
    ~LoadRun() {
        if (staged_) {
            extract_.Reset();
            RemoveIncomingFolder(incoming_);
        }
    }
    LoadRun(const LoadRun&) = delete;
    LoadRun& operator=(const LoadRun&) = delete;

    // False, with load() failed, when the load has ended already.
    bool Begin();
    // Begin for a source `media` describes already (ThumbnailOnly): the decode starts at once.
    bool Resume(const MediaInfo& media);
    SourceLoad Complete();

    const SourceLoad& Load() const { return load_; }
    // Where Complete reports from here on.
    void ReportTo(ProgressSink& progress) { progress_ = &progress; }

private:
    bool Stage();
    void StartExtraction();

    const QString sourcePath_;
    const ToolPaths paths_;
    ProgressSink* progress_;
    const bool allFrames_;
    const int framesDecoded_; // at most, without allFrames_
    LoadWatcher* watcher_;
    const QString incoming_;
    // The thumbnail frame is written over one file and renamed to its number at the end.
    const QString lastFrame_;
    const QString progressReport_;
    ToolLaunch extract_;
    std::optional<FfmpegProgress> extracted_;
    std::optional<ProbeReport> report_;
    SourceLoad load_;
    bool staged_ = false; // the staging folder exists and is this run's to remove
    bool early_ = false;  // the extraction running was started before the probe
};

// The source is there and the staging folder made.
bool LoadRun::Stage() {
    load_.outcome = CheckSourceFile(sourcePath_);
    if (!load_.outcome) {
        return false;
    }
    if (const QString made = MakeFolderPath(incoming_); !made.isEmpty()) {
        load_.outcome = SystemFailure(made);
        return false;
    }
    staged_ = true;
    return true;
}

bool LoadRun::Begin() {
    if (!Stage()) {
        return false;
    }
    // The bar follows ffmpeg's report once the probe has told the source's length.
    if (allFrames_) {
        extract_.onOutputLine = [this](const QByteArray& line) {
            if (extracted_ && extracted_->Feed(line)) {
                progress_->SetStage(ProgressStage::ReadingSource, extracted_->Percent());
                progress_->SetProgress(extracted_->Percent() * 10, extracted_->Percent() * 10);
            }
        };
    }
    // The extraction starts beside the probe, as for a source that needs no filters, with ffmpeg
    // working out the preview size; the probe then says whether it was the right one.
    early_ = allFrames_ ? ExtractPreviewFramesOfAnySize(extract_, paths_.ffmpegPath, sourcePath_,
                                                        incoming_)
                        : ExtractLastFrameOfAnySize(extract_, paths_.ffmpegPath, sourcePath_,
                                                    lastFrame_, progressReport_, framesDecoded_);

    ToolLaunch probe;
    probe.stop = extract_.stop;
    ProbeSource(probe, paths_.ffprobePath, sourcePath_, paths_.logPath, paths_.programFolder);
    WaitForTool(probe);
    if (const QString unwritten = probe.OutputError(); !unwritten.isEmpty()) {
        load_.outcome = SystemFailure(QStringLiteral("the probe report: ") + unwritten);
        return false;
    }
    report_ = ReadProbeReport(paths_.logPath);
    if (!report_ && ReportHasAudio(paths_.logPath)) {
        load_.outcome = Outcome::Failure(
            QStringLiteral("%1 holds sound but no picture").arg(sourcePath_), MessageId::NoPicture);
        return false;
    }
    if (!report_ && probe.Started() && ProbeReportCutShort(paths_.logPath, probe)) {
        load_.outcome = SystemFailure(
            QStringLiteral("ffprobe's report of %1 lacks streams that ffprobe found (%2)")
                .arg(sourcePath_, probe.Cause()));
        return false;
    }
    if (!report_) {
        // ffprobe's own words stay in the log; the operator gets the cause.
        AppendToolErrors(paths_.logPath, probe);
        load_.outcome = NoPictureOutcome(sourcePath_, probe);
        return false;
    }

    MediaInfo& media = load_.media;
    int rotation = report_->rotation;
    if (rotation == 0 && report_->codecName == "MJPEG") {
        rotation = ExifRotation(sourcePath_); // ffmpeg turns JPEG pictures by their EXIF too
    }
    DescribeShownPicture(media, *report_, rotation);
    media.paceFps = PaceFpsFor(*report_);
    ApplyPreviewSize(media);
    if (!allFrames_) {
        // Until the frames up to the thumbnail's are decoded: as many as the probe promises.
        media.frameCount = report_->frameCount > 0 ? std::min(report_->frameCount, framesDecoded_)
                                                   : framesDecoded_;
        media.framesCounted = false;
        media.frameRate = std::max(PreviewRate(media, *report_), 0.0);
        media.promisedSeconds = report_->durationMs.value_or(0) / 1000.0;
    }

    const bool lengthKnown =
        allFrames_ && (report_->durationMs.value_or(0) > 0 || report_->frameCount > 0);
    if (lengthKnown) {
        extracted_.emplace(report_->durationMs.value_or(0), report_->frameCount);
    }
    progress_->SetStage(ProgressStage::ReadingSource, lengthKnown ? 0 : -1);
    progress_->SetProgress(0, lengthKnown ? 0 : 1000);
    progress_->StartProgressCreep(kExtractionCreepMs);
    if (early_ && !SourceFilters(media).isEmpty()) {
        early_ = false; // the source needs its filters: the frames so far are not its own
        extract_.Reset();
    }
    if (allFrames_ && watcher_ != nullptr) {
        MediaInfo begun = media;
        const double rate = PreviewRate(media, *report_);
        begun.frameDurationMs = rate > 0 ? static_cast<int>(std::ceil(1000.0 / rate)) : 0;
        watcher_->LoadBegins(begun, incoming_,
                             static_cast<int>(std::lround(PromisedPreviewFrames(media, *report_))));
    }
    if (!early_) {
        StartExtraction();
    }
    load_.outcome = Outcome::Success();
    return true;
}

bool LoadRun::Resume(const MediaInfo& media) {
    if (!Stage()) {
        return false;
    }
    load_.media = media;
    load_.media.frameCount = framesDecoded_;
    load_.media.framesCounted = false;
    progress_->StartProgressCreep(kExtractionCreepMs);
    StartExtraction();
    load_.outcome = Outcome::Success();
    return true;
}

void LoadRun::StartExtraction() {
    const MediaInfo& media = load_.media;
    allFrames_ ? ExtractPreviewFrames(extract_, paths_.ffmpegPath, sourcePath_, incoming_,
                                      media.previewWidth, media.previewHeight, SourceFilters(media))
               : ExtractLastFrame(extract_, paths_.ffmpegPath, sourcePath_, lastFrame_,
                                  progressReport_, framesDecoded_, media.previewWidth,
                                  media.previewHeight, SourceFilters(media));
}

SourceLoad LoadRun::Complete() {
    SourceLoad load = load_;
    MediaInfo& media = load.media;
    bool cancelled = false;
    for (;;) {
        {
            ArrivalWatch arrivals(allFrames_ ? watcher_ : nullptr, incoming_, extract_);
            WaitForTool(extract_);
            // A watcher's or a job stop.
            cancelled = arrivals.Cancelled() || extract_.stop.StopRequested();
        }
        // Should ffmpeg have seen another size than the probe, the frames are made again at the
        // probe's.
        if (cancelled || !early_ ||
            QImageReader(allFrames_ ? PreviewFramePath(incoming_, 1) : lastFrame_).size() ==
                QSize(media.previewWidth, media.previewHeight)) {
            break;
        }
        early_ = false;
        StartExtraction();
    }
    progress_->StopProgressCreep();
    staged_ = false; // every end below removes the staging folder
    if (cancelled) {
        RemoveIncomingFolder(incoming_);
        load.cancelled = true;
        load.outcome =
            Outcome::Failure(QStringLiteral("loading %1 was cancelled").arg(sourcePath_));
        return load;
    }

    int frames = 0;
    QString unmoved;
    if (allFrames_) {
        frames = CountPreviewFrames(incoming_);
    } else {
        frames = std::min(FramesInProgressReport(progressReport_), framesDecoded_);
        if (frames < 1 || !QFileInfo(lastFrame_).isFile()) {
            frames = 0;
        } else {
            unmoved = MovePath(lastFrame_, PreviewFramePath(incoming_, frames));
        }
    }
    if (frames < 1) {
        RemoveIncomingFolder(incoming_);
        load.outcome = ToolGaveNothing(
            extract_, QStringLiteral("ffmpeg wrote no preview frames for %1").arg(sourcePath_));
        return load;
    }
    const int firstMoved = allFrames_ ? 1 : frames;
    if (unmoved.isEmpty()) {
        unmoved = MoveFramesIn(incoming_, paths_.clipFolder, firstMoved,
                               allFrames_ ? frames : firstMoved);
    }
    RemoveIncomingFolder(incoming_);
    if (!unmoved.isEmpty()) {
        load.outcome = SystemFailure(QStringLiteral("the preview frames: ") + unmoved);
        return load;
    }

    if (allFrames_) {
        SetFrameTiming(media, *report_, frames);
    } else {
        media.frameCount = frames; // the frames up to the thumbnail's: no timing, no short read
    }
    load.sourceIsImage = frames <= 1;
    load.outcome = Outcome::Success();
    return load;
}

SourceLoad LoadSource(const QString& sourcePath, const ToolPaths& paths, ProgressSink& progress,
                      LoadScope scope, LoadWatcher* watcher, const StopToken& stop) {
    LoadRun run(sourcePath, paths, progress, scope, watcher, stop);
    if (!run.Begin()) {
        return run.Load();
    }
    return run.Complete();
}

PendingLoad::PendingLoad(const QString& sourcePath, const ToolPaths& paths, ProgressSink& progress,
                         const StopToken& stop)
    : run_(std::make_unique<LoadRun>(sourcePath, paths, progress, LoadScope::ThumbnailOnly, nullptr,
                                     stop)) {
    if (run_->Begin()) {
        progress.StopProgressCreep();
        run_->ReportTo(quiet_);
    } else {
        finished_ = run_->Load();
    }
    probed_ = run_->Load();
}

PendingLoad::~PendingLoad() = default;

PendingLoad::PendingLoad(const QString& sourcePath, const ToolPaths& paths, const MediaInfo& media,
                         const StopToken& stop)
    : run_(std::make_unique<LoadRun>(sourcePath, paths, quiet_, LoadScope::ThumbnailOnly, nullptr,
                                     stop)) {
    if (!run_->Resume(media)) {
        finished_ = run_->Load();
    }
    probed_ = run_->Load();
}

const SourceLoad& PendingLoad::Finish() {
    if (!finished_) {
        finished_ = run_->Complete();
    }
    return *finished_;
}

void ClearPreviewFrames(const QString& clipFolder) {
    DeleteFilesInFolder(clipFolder);
    RemoveIncomingFolder(IncomingFolderOf(clipFolder));
}

QString ShortReadNote(const MediaInfo& media, const QString& pattern) {
    if (!media.shortRead) {
        return {};
    }
    // Direct replacement instead of arg() leaves other percent signs in the pattern alone. Seconds
    // get one decimal: 12.34 appears as 12.3.
    return QString(pattern)
        .replace(QLatin1String("%1"), QString::number(media.readSeconds, 'f', 1))
        .replace(QLatin1String("%2"), QString::number(media.promisedSeconds, 'f', 1));
}

QString SourceInfoLine(const MediaInfo& media, const QString& sourceWord,
                       const QString& sampleWord) {
    // The scale is shown as a factor with one decimal, so 166 per mille prints as 0.2.
    return QString::asprintf("%s W:%d,H:%d x %3.1f %s W:%d,H:%d", qUtf8Printable(sourceWord),
                             media.width, media.height, media.previewScale / 1000.0,
                             qUtf8Printable(sampleWord), media.previewWidth, media.previewHeight);
}
