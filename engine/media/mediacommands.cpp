#include "engine/media/mediacommands.h"

#include "engine/base/filehelpers.h"
#include "engine/media/ffmpegprogress.h"
#include "engine/media/previewsize.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// The folder a source's tool runs in: the path up to, not including, its last separator.
QString FolderOfSource(const QString& sourcePath) {
    // "C:/clips/a.mp4" gives "C:/clips"; a bare file name gives an empty string.
    const qsizetype cut = LastSeparatorIndex(sourcePath);
    return cut < 0 ? QString() : sourcePath.left(cut);
}

// False, with the launch saying why, when the source does not open for reading.
bool SourceOpensForReading(ToolLaunch& launch, const QString& program, const QString& sourcePath) {
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        launch.program = program;
        launch.startError = QStringLiteral("cannot read %1: %2")
                                .arg(QDir::toNativeSeparators(sourcePath), source.errorString());
        return false;
    }
    source.close();
    return true;
}

QString Size(int width, int height) {
    return QStringLiteral("scale=%1:%2").arg(width).arg(height);
}

// `filter` behind the source's own filters.
QString AfterSourceFilters(const QString& sourceFilters, const QString& filter) {
    // ffmpeg runs a comma-separated chain from left to right, so `filter` works on pictures that
    // the source's filters have already corrected.
    return sourceFilters.isEmpty() ? filter : sourceFilters + u',' + filter;
}

// `filter`, then the board's own filters.
QString BeforeBoardFilters(const QString& filter, const QString& boardFilters) {
    return boardFilters.isEmpty() ? filter : filter + u',' + boardFilters;
}

// The encoder options of every board stream: no audio, the H.264 profile, fast, a key frame
// at least every second frame, 4:2:0.
QStringList EncoderOptions(const char* profile) {
    // 4:2:0 stores colour at half the width and height, and libx264 accepts only even picture
    // sides with it.
    return {QStringLiteral("-an"),
            QStringLiteral("-profile:v"),
            QLatin1String(profile),
            QStringLiteral("-preset"),
            QStringLiteral("ultrafast"),
            QStringLiteral("-x264-params"),
            QStringLiteral("keyint=2:min-keyint=0"),
            QStringLiteral("-pix_fmt"),
            QStringLiteral("yuv420p")};
}

// Overwrite, at `fps`, into `streamPath`.
QStringList StreamOutput(int fps, const QString& streamPath) {
    // Standing after the input, -r sets the output rate: frames are repeated or dropped to reach
    // it and the playing time stays the same.
    return {QStringLiteral("-y"), QStringLiteral("-r"), QString::number(fps), streamPath};
}

// GIF sources get their scale filter after the encoder options; everything else before them.
bool IsGifSource(const QString& sourcePath) {
    // Only the file name is searched for a dot, so one in a folder name is not taken for the start
    // of an extension.
    const QString name = FileNameOfPath(sourcePath);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && name.mid(dot).toUpper() == QLatin1String(".GIF");
}

// The filters that turn a decoded picture upright as ffmpeg's own turning does, for the
// rotation of the probe report (90: a quarter turn counter-clockwise); empty for none. Each
// names the direction in full (transpose=dir=...), which tells TurnsItself they are there.
QString TurnFilter(int rotation) {
    switch (rotation) {
    case 90:
        return QStringLiteral("transpose=dir=cclock");
    case 180:
        return QStringLiteral("transpose=dir=cclock,transpose=dir=cclock");
    case 270:
        return QStringLiteral("transpose=dir=clock");
    default:
        return {};
    }
}

// Whether `sourceFilters` turn the picture themselves, so ffmpeg must not turn it first.
bool TurnsItself(const QString& sourceFilters) {
    return sourceFilters.contains(QLatin1String("transpose=dir="));
}

// The input of a command on the source: ffmpeg turns a rotated source by itself unless the
// source filters do.
QStringList SourceInput(const QString& sourcePath, const QString& sourceFilters) {
    QStringList input;
    if (TurnsItself(sourceFilters)) {
        input << QStringLiteral("-noautorotate");
    }
    return input << QStringLiteral("-i") << sourcePath;
}

// A launch that reads its output lines gets ffmpeg's progress report there.
QStringList ArgumentsFor(const ToolLaunch& launch, const QStringList& arguments) {
    return launch.onOutputLine ? WithProgressOutput(arguments) : arguments;
}

bool StartOnSource(ToolLaunch& launch, const QString& ffmpegPath, const QString& sourcePath,
                   const QStringList& arguments) {
    launch.Reset();
    if (!SourceOpensForReading(launch, ffmpegPath, sourcePath)) {
        return false;
    }
    return StartTool(launch, ffmpegPath, ArgumentsFor(launch, arguments),
                     FolderOfSource(sourcePath));
}

// The preview extraction with `filters` ahead of the colour conversion. Lossless PNG at a fast
// level, a third of a BMP's size: the colours are converted as for a BMP (bgr24) and only
// reordered for the PNG, so every pixel is the one a BMP frame holds.
QStringList PreviewArguments(const QStringList& input, const QString& folder,
                             const QString& filters) {
    return input + QStringList{QStringLiteral("-vf"),
                               filters + QStringLiteral(",format=bgr24"),
                               QStringLiteral("-preset"),
                               QStringLiteral("ultrafast"),
                               QStringLiteral("-vb"),
                               QStringLiteral("2000k"),
                               QStringLiteral("-x264-params"),
                               QStringLiteral("keyint=2:min-keyint=0"),
                               QStringLiteral("-pix_fmt"),
                               QStringLiteral("yuv420p"),
                               QStringLiteral("-pred"),
                               QStringLiteral("up"),
                               QStringLiteral("-compression_level"),
                               QStringLiteral("1"),
                               QStringLiteral("-y"),
                               folder + QStringLiteral("img_%04d.png")};
}

} // namespace

QString BoardFramePath(const QString& folder, int number) {
    return folder + QStringLiteral("img_%1.bmp").arg(number, 4, 10, QChar(u'0'));
}

QString SourceFilters(const MediaInfo& media) {
    QStringList filters;
    if (media.firstSeconds > 0) {
        // Ends the decoding there, as an input time limit would.
        filters << QStringLiteral("trim=duration=%1").arg(media.firstSeconds);
    }
    if (media.interlaced) {
        filters << QStringLiteral("yadif");
        // The fields are rows of the picture as decoded: it is turned only after them, here
        // rather than by ffmpeg ahead of every filter.
        if (const QString turn = TurnFilter(media.rotation); !turn.isEmpty()) {
            filters << turn;
        }
    }
    if (media.hasAlpha) {
        // Colour times alpha: the picture over black, as the board's dark LEDs show it.
        filters << QStringLiteral("premultiply=inplace=1");
    }
    if (media.anamorphic) {
        filters << Size(media.width, media.height) << QStringLiteral("setsar=1");
    }
    if (media.paceFps > 0) {
        filters << QStringLiteral("fps=%1").arg(media.paceFps);
    }
    return filters.join(u',');
}

QStringList ExtractPreviewArguments(const QString& sourcePath, const QString& folder, int width,
                                    int height, const QString& sourceFilters) {
    return PreviewArguments(SourceInput(sourcePath, sourceFilters), folder,
                            AfterSourceFilters(sourceFilters, Size(width, height)));
}

QStringList ExtractPreviewAnySizeArguments(const QString& sourcePath, const QString& folder) {
    return PreviewArguments(SourceInput(sourcePath, QString()), folder, PreviewScaleFilter());
}

QStringList ExtractBoardFramesArguments(const QString& sourcePath, const QString& folder, int width,
                                        int height, const QString& select, int cropX, int cropY,
                                        int cropW, int cropH, const QString& sourceFilters) {
    QStringList filters;
    if (!sourceFilters.isEmpty()) {
        filters << sourceFilters;
    }
    if (!select.isEmpty()) {
        filters << QStringLiteral("select=") + select;
    }
    if (cropW > 0) {
        filters << QStringLiteral("crop=%1:%2:%3:%4").arg(cropW).arg(cropH).arg(cropX).arg(cropY);
    }
    filters << Size(width, height);
    // Every frame that leaves the filters is written, none repeated to fill a frame rate.
    return SourceInput(sourcePath, sourceFilters) +
           QStringList{QStringLiteral("-vf"),       filters.join(u','),
                       QStringLiteral("-fps_mode"), QStringLiteral("passthrough"),
                       QStringLiteral("-y"),        folder + QStringLiteral("img_%04d.bmp")};
}

namespace {

// Decoder threads for a decode of a few frames: each frame thread holds a frame back before
// the first leaves, so ffmpeg's default (one per core) only delays those few, and many
// sources checked at once would start a thread per core each.
constexpr char kFewFramesDecoderThreads[] = "4";

// The preview extraction `preview` up to frame `lastFrame`, each written over `framePath`.
QStringList LastFrameOf(QStringList preview, const QString& framePath, const QString& progressPath,
                        int lastFrame) {
    preview.removeLast(); // the frame pattern
    const qsizetype input = preview.indexOf(QStringLiteral("-i"));
    preview.insert(input, QLatin1String(kFewFramesDecoderThreads));
    preview.insert(input, QStringLiteral("-threads"));
    preview << QStringLiteral("-frames:v") << QString::number(lastFrame)
            << QStringLiteral("-update") << QStringLiteral("1") << framePath
            << QStringLiteral("-progress") << progressPath;
    return preview;
}

} // namespace

QStringList ExtractLastFrameArguments(const QString& sourcePath, const QString& framePath,
                                      const QString& progressPath, int lastFrame, int width,
                                      int height, const QString& sourceFilters) {
    // The same filters as the preview frames, so the frame is the one the preview shows.
    return LastFrameOf(ExtractPreviewArguments(sourcePath, QString(), width, height, sourceFilters),
                       framePath, progressPath, lastFrame);
}

QStringList ExtractLastFrameAnySizeArguments(const QString& sourcePath, const QString& framePath,
                                             const QString& progressPath, int lastFrame) {
    return LastFrameOf(ExtractPreviewAnySizeArguments(sourcePath, QString()), framePath,
                       progressPath, lastFrame);
}

QStringList ProbeArguments(const QString& sourcePath) {
    return {QStringLiteral("-i"), sourcePath, QStringLiteral("-show_streams")};
}

QStringList EncodeScaledArguments(const QString& sourcePath, const QString& streamPath, int fps,
                                  int width, int height, const QString& sourceFilters,
                                  const QString& boardFilters) {
    const QStringList input = SourceInput(sourcePath, sourceFilters) +
                              QStringList{QStringLiteral("-vcodec"), QStringLiteral("libx264")};
    const QStringList scale{
        QStringLiteral("-vf"),
        BeforeBoardFilters(AfterSourceFilters(sourceFilters, Size(width, height)), boardFilters)};
    const QStringList encoder = EncoderOptions("baseline");
    return IsGifSource(sourcePath) ? input + encoder + scale + StreamOutput(fps, streamPath)
                                   : input + scale + encoder + StreamOutput(fps, streamPath);
}

QStringList EncodeCroppedArguments(const QString& sourcePath, const QString& streamPath, int fps,
                                   int width, int height, int cropX, int cropY, int cropW,
                                   int cropH, const QString& sourceFilters,
                                   const QString& boardFilters) {
    const QString cropAndScale = QStringLiteral("crop=%1:%2:%3:%4,scale=%5:%6")
                                     .arg(cropW)
                                     .arg(cropH)
                                     .arg(cropX)
                                     .arg(cropY)
                                     .arg(width)
                                     .arg(height);
    return SourceInput(sourcePath, sourceFilters) +
           QStringList{
               QStringLiteral("-filter:v"),
               BeforeBoardFilters(AfterSourceFilters(sourceFilters, cropAndScale), boardFilters),
               QStringLiteral("-vcodec"), QStringLiteral("libx264")} +
           EncoderOptions("high") + StreamOutput(fps, streamPath);
}

QStringList EncodeRawFramesArguments(const QString& streamPath, int fps, int width, int height,
                                     const QString& boardFilters) {
    QStringList arguments{
        QStringLiteral("-f"),       QStringLiteral("rawvideo"),
        QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
        QStringLiteral("-s"),       QStringLiteral("%1x%2").arg(width).arg(height),
        QStringLiteral("-r"),       QString::number(fps),
        QStringLiteral("-i"),       QStringLiteral("-")};
    if (!boardFilters.isEmpty()) {
        arguments << QStringLiteral("-vf") << boardFilters;
    }
    return arguments + QStringList{QStringLiteral("-vcodec"), QStringLiteral("libx264")} +
           EncoderOptions("baseline") + StreamOutput(fps, streamPath);
}

bool ExtractPreviewFrames(ToolLaunch& launch, const QString& ffmpegPath, const QString& sourcePath,
                          const QString& folder, int width, int height,
                          const QString& sourceFilters) {
    launch.Reset();
    if (!SourceOpensForReading(launch, ffmpegPath, sourcePath)) {
        return false;
    }
    DeleteFilesInFolder(folder);
    return StartTool(launch, ffmpegPath,
                     ArgumentsFor(launch, ExtractPreviewArguments(sourcePath, folder, width, height,
                                                                  sourceFilters)),
                     FolderOfSource(sourcePath));
}

bool ExtractPreviewFramesOfAnySize(ToolLaunch& launch, const QString& ffmpegPath,
                                   const QString& sourcePath, const QString& folder) {
    launch.Reset();
    if (!SourceOpensForReading(launch, ffmpegPath, sourcePath)) {
        return false;
    }
    DeleteFilesInFolder(folder);
    return StartTool(launch, ffmpegPath,
                     ArgumentsFor(launch, ExtractPreviewAnySizeArguments(sourcePath, folder)),
                     FolderOfSource(sourcePath));
}

bool ExtractBoardFrames(ToolLaunch& launch, const QString& ffmpegPath, const QString& sourcePath,
                        const QString& folder, int width, int height, const QString& select,
                        int cropX, int cropY, int cropW, int cropH, const QString& sourceFilters) {
    return StartOnSource(launch, ffmpegPath, sourcePath,
                         ExtractBoardFramesArguments(sourcePath, folder, width, height, select,
                                                     cropX, cropY, cropW, cropH, sourceFilters));
}

bool ExtractLastFrameOfAnySize(ToolLaunch& launch, const QString& ffmpegPath,
                               const QString& sourcePath, const QString& framePath,
                               const QString& progressPath, int lastFrame) {
    launch.Reset();
    if (!SourceOpensForReading(launch, ffmpegPath, sourcePath)) {
        return false;
    }
    DeleteFileIfExists(framePath);
    DeleteFileIfExists(progressPath);
    return StartTool(
        launch, ffmpegPath,
        ExtractLastFrameAnySizeArguments(sourcePath, framePath, progressPath, lastFrame),
        FolderOfSource(sourcePath));
}

bool ExtractLastFrame(ToolLaunch& launch, const QString& ffmpegPath, const QString& sourcePath,
                      const QString& framePath, const QString& progressPath, int lastFrame,
                      int width, int height, const QString& sourceFilters) {
    launch.Reset();
    if (!SourceOpensForReading(launch, ffmpegPath, sourcePath)) {
        return false;
    }
    DeleteFileIfExists(framePath);
    DeleteFileIfExists(progressPath);
    return StartTool(launch, ffmpegPath,
                     ExtractLastFrameArguments(sourcePath, framePath, progressPath, lastFrame,
                                               width, height, sourceFilters),
                     FolderOfSource(sourcePath));
}

int FramesInProgressReport(const QString& progressPath) {
    QFile report(progressPath);
    if (!report.open(QIODevice::ReadOnly)) {
        return 0;
    }
    int frames = 0;
    // ffmpeg appends a block of lines for each report, so the last "frame=" line is the final
    // count: 10 followed by 57 gives 57. A report that cannot be opened or has no such line gives
    // 0.
    for (const QByteArray& line : report.readAll().split('\n')) {
        if (line.startsWith("frame=")) {
            frames = line.mid(6).trimmed().toInt();
        }
    }
    return frames;
}

bool ProbeSource(ToolLaunch& launch, const QString& ffprobePath, const QString& sourcePath,
                 const QString& logPath, const QString& programFolder) {
    launch.Reset();
    // An old log would otherwise be read as this source's streams if ffprobe wrote nothing.
    DeleteFileIfExists(logPath);
    QString folder = programFolder;
    // The emptiness test has to come first, since back() must not be called on an empty string.
    // One trailing separator is removed, the form FolderOfSource gives the other launches.
    if (!folder.isEmpty() && IsPathSeparator(folder.back())) {
        folder.chop(1);
    }
    // The arguments go in without the progress options, which belong to ffmpeg and not to ffprobe.
    // As the source is not opened here first, a true result does not say that it can be read.
    return StartTool(launch, ffprobePath, ProbeArguments(sourcePath), folder, logPath);
}

bool EncodeScaled(ToolLaunch& launch, const QString& ffmpegPath, const QString& sourcePath,
                  const QString& streamPath, int fps, int width, int height,
                  const QString& sourceFilters, const QString& boardFilters) {
    return StartOnSource(launch, ffmpegPath, sourcePath,
                         EncodeScaledArguments(sourcePath, streamPath, fps, width, height,
                                               sourceFilters, boardFilters));
}

bool EncodeCropped(ToolLaunch& launch, const QString& ffmpegPath, const QString& sourcePath,
                   const QString& streamPath, int fps, int width, int height, int cropX, int cropY,
                   int cropW, int cropH, const QString& sourceFilters,
                   const QString& boardFilters) {
    return StartOnSource(launch, ffmpegPath, sourcePath,
                         EncodeCroppedArguments(sourcePath, streamPath, fps, width, height, cropX,
                                                cropY, cropW, cropH, sourceFilters, boardFilters));
}

bool EncodeRawFrames(ToolLaunch& launch, const QString& ffmpegPath, const QString& streamPath,
                     int fps, int width, int height, const QString& boardFilters) {
    return StartTool(launch, ffmpegPath,
                     ArgumentsFor(launch, EncodeRawFramesArguments(streamPath, fps, width, height,
                                                                   boardFilters)),
                     {});
}
