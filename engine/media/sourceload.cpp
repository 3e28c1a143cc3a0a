#include "engine/media/sourceload.h"

#include "engine/base/filehelpers.h"
#include "engine/base/toolrunner.h"
#include "engine/media/ffmpegprogress.h"
#include "engine/media/mediacommands.h"
#include "engine/media/previewsize.h"
#include "engine/media/probereport.h"
#include "engine/media/shownpicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

namespace {

constexpr int kExtractionCreepMs = 10;

Outcome Unsupported(const QString& detail) {
    return Outcome::Failure(detail, MessageId::UnsupportedFormat);
}

Outcome Stopped() {
    return Outcome::Failure(QStringLiteral("stopped before the source was loaded"));
}

// The last line a tool wrote to its standard error, for the operator's detail.
QString LastErrorLine(const ToolLaunch& launch) {
    const QStringList lines = launch.ErrorTail().split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString line = lines[i].trimmed();
        if (!line.isEmpty()) {
            return line;
        }
    }
    return {};
}

QString WithToolMessage(QString detail, const ToolLaunch& launch) {
    const QString message = LastErrorLine(launch);
    if (!message.isEmpty()) {
        detail += QStringLiteral(" (") + message + u')';
    }
    return detail;
}

// Why a tool gave nothing: `nothing` with its last error line, or that it could not start.
Outcome ToolGaveNothing(bool started, const ToolLaunch& launch, const QString& nothing,
                        const char* tool, const QString& toolPath) {
    return Unsupported(
        started
            ? WithToolMessage(nothing, launch)
            : QStringLiteral("%1 could not be started (%2)").arg(QLatin1String(tool), toolPath));
}

// ffmpeg refuses a picture whose (width + 128) x (height + 128) reaches a quarter gigapixel
// (INT_MAX / 8).
constexpr qint64 kFfmpegPictureLimit = std::numeric_limits<int>::max() / 8;

bool BeyondFfmpegPictureLimit(const QSize& size) {
    return size.isValid() &&
           (qint64(size.width()) + 128) * (qint64(size.height()) + 128) >= kFfmpegPictureLimit;
}

// Why a source that ffprobe found no picture in gives none, in plain words.
Outcome NoPictureOutcome(const QString& sourcePath, bool probeStarted, const QString& ffprobePath) {
    if (!probeStarted) {
        return Unsupported(QStringLiteral("ffprobe could not be started (%1)").arg(ffprobePath));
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

// Where the previous source's frames wait while the new ones are written.
QString AsideFolderOf(const QString& clipFolder) {
    QString folder = clipFolder;
    if (!folder.isEmpty() && IsPathSeparator(folder.back())) {
        folder.chop(1);
    }
    return folder + QStringLiteral(".previous/");
}

// Moves the preview frames of `from` into `to`; false when one could not be moved.
bool MoveFrames(const QString& from, const QString& to) {
    if (!PathExists(to) && !QDir().mkpath(to)) {
        return false;
    }
    bool all = true;
    const QStringList names =
        QDir(from).entryList({QStringLiteral("img_*.bmp")}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        all = RenamePath(from + name, to + name) && all;
    }
    return all;
}

// Moves the previous source's frames out of clipFolder while ffmpeg still writes the new ones,
// as soon as the first new frame exists, so that the move does not add to the load's time. A
// load that fails or is stopped puts them back (Restore); one that succeeds deletes them.
class PreviousFramesAside {
public:
    PreviousFramesAside(QString clipFolder, QString firstNewFrame)
        : clipFolder_(std::move(clipFolder)), aside_(AsideFolderOf(clipFolder_)),
          thread_([this, firstNewFrame = std::move(firstNewFrame)] {
              while (!toolEnded_.load()) {
                  if (QFileInfo::exists(firstNewFrame)) {
                      MoveFrames(clipFolder_, aside_);
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
              }
          }) {}
    ~PreviousFramesAside() { Finish(); }
    PreviousFramesAside(const PreviousFramesAside&) = delete;
    PreviousFramesAside& operator=(const PreviousFramesAside&) = delete;

    // The tool has ended: returns once the move, if it began, is done.
    void Finish() {
        toolEnded_.store(true);
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    void Restore() {
        Finish();
        if (PathExists(aside_)) {
            MoveFrames(aside_, clipFolder_);
            QDir().rmdir(aside_);
        }
    }
    void Discard() {
        Finish();
        if (PathExists(aside_)) {
            DeleteFilesInFolder(aside_);
            QDir().rmdir(aside_);
        }
    }

private:
    static constexpr int kPollMs = 20;
    QString clipFolder_;
    QString aside_;
    std::atomic<bool> toolEnded_{false};
    std::thread thread_;
};

// Replaces the frames in clipFolder with frames `first` to `last` of `incoming`.
bool MoveFramesIn(const QString& incoming, const QString& clipFolder, int first, int last) {
    if (!PathExists(clipFolder) && !QDir().mkpath(clipFolder)) {
        return false;
    }
    DeleteFilesInFolder(clipFolder);
    for (int n = first; n <= last; ++n) {
        if (!RenamePath(PreviewFramePath(incoming, n), PreviewFramePath(clipFolder, n))) {
            return false;
        }
    }
    return true;
}

} // namespace

QString PreviewFramePath(const QString& folder, int number) {
    return folder + QStringLiteral("img_%1.bmp").arg(number, 4, 10, QChar(u'0'));
}

int CountPreviewFrames(const QString& folder) {
    int count = 0;
    while (QFileInfo(PreviewFramePath(folder, count + 1)).isFile()) {
        ++count;
    }
    return count;
}

SourceLoad LoadSource(const QString& sourcePath, const ToolPaths& paths, ProgressSink& progress,
                      LoadScope scope) {
    SourceLoad load;
    load.outcome = CheckSourceFile(sourcePath);
    if (!load.outcome) {
        return load;
    }

    ToolLaunch probe;
    const bool probeStarted =
        ProbeSource(probe, paths.ffprobePath, sourcePath, paths.logPath, paths.programFolder);
    WaitForTool(probe);
    if (ToolStopRequested()) {
        load.outcome = Stopped();
        return load;
    }
    const std::optional<ProbeReport> report = ReadProbeReport(paths.logPath);
    if (!report && ReportHasAudio(paths.logPath)) {
        load.outcome = Outcome::Failure(
            QStringLiteral("%1 holds sound but no picture").arg(sourcePath), MessageId::NoPicture);
        return load;
    }
    if (!report) {
        // ffprobe's own words stay in the log; the operator gets the cause.
        AppendToolErrors(paths.logPath, probe);
        load.outcome = NoPictureOutcome(sourcePath, probeStarted, paths.ffprobePath);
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

    progress.SetStage(ProgressStage::ReadingSource, -1);
    ToolLaunch extract;
    // The bar follows ffmpeg's report when the length is known, else it creeps.
    FfmpegProgress extracted(report->durationMs.value_or(0), report->frameCount);
    const bool lengthKnown = report->durationMs.value_or(0) > 0 || report->frameCount > 0;
    progress.SetProgress(0, lengthKnown ? 0 : 1000);
    progress.StartProgressCreep(kExtractionCreepMs);
    if (lengthKnown && scope == LoadScope::AllFrames) {
        progress.SetStage(ProgressStage::ReadingSource, 0);
        extract.onOutputLine = [&](const QByteArray& line) {
            if (extracted.Feed(line)) {
                progress.SetStage(ProgressStage::ReadingSource, extracted.Percent());
                progress.SetProgress(extracted.Percent() * 10, extracted.Percent() * 10);
            }
        };
    }
    const QString incoming = IncomingFolderOf(paths.clipFolder);
    if (!PathExists(incoming)) {
        QDir().mkpath(incoming);
    }
    const bool allFrames = scope == LoadScope::AllFrames;
    // The thumbnail frame is written over one file and renamed to its number at the end.
    const QString lastFrame = incoming + QStringLiteral("last.bmp");
    const QString progressReport = incoming + QStringLiteral("progress.txt");
    const bool extractStarted =
        allFrames
            ? ExtractPreviewFrames(extract, paths.ffmpegPath, sourcePath, incoming,
                                   media.previewWidth, media.previewHeight, SourceFilters(media))
            : ExtractLastFrame(extract, paths.ffmpegPath, sourcePath, lastFrame, progressReport,
                               kThumbnailFrame, media.previewWidth, media.previewHeight,
                               SourceFilters(media));
    PreviousFramesAside previous(paths.clipFolder,
                                 allFrames ? PreviewFramePath(incoming, 1) : lastFrame);
    WaitForTool(extract);
    const bool extractRan = !ToolStopRequested();
    previous.Finish();
    progress.StopProgressCreep();

    int frames = 0;
    if (allFrames) {
        frames = CountPreviewFrames(incoming);
    } else {
        frames = std::min(FramesInProgressReport(progressReport), kThumbnailFrame);
        if (frames < 1 || !QFileInfo(lastFrame).isFile() ||
            !RenamePath(lastFrame, PreviewFramePath(incoming, frames))) {
            frames = 0;
        }
    }
    if (!extractRan || frames < 1) {
        RemoveIncomingFolder(incoming);
        previous.Restore();
        load.outcome =
            !extractRan
                ? Stopped()
                : ToolGaveNothing(
                      extractStarted, extract,
                      QStringLiteral("ffmpeg wrote no preview frames for %1").arg(sourcePath),
                      "ffmpeg", paths.ffmpegPath);
        return load;
    }
    const int firstMoved = allFrames ? 1 : frames;
    const bool moved =
        MoveFramesIn(incoming, paths.clipFolder, firstMoved, allFrames ? frames : firstMoved);
    RemoveIncomingFolder(incoming);
    if (!moved) {
        previous.Restore();
        load.outcome = Unsupported(
            QStringLiteral("the preview frames could not be moved into %1").arg(paths.clipFolder));
        return load;
    }
    previous.Discard();

    if (allFrames) {
        SetFrameTiming(media, *report, frames);
    } else {
        media.frameCount = frames; // the frames up to the thumbnail's: no timing, no short read
    }
    load.media = media;
    load.sourceIsImage = frames <= 1;
    load.outcome = Outcome::Success();
    return load;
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
