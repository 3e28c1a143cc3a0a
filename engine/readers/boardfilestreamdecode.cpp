/*
 * Decodes an H.264 stream by writing it to a temporary file, running ffmpeg on it and cutting
 * ffmpeg's output into BMP pictures. The output callback must be set before the tool starts; it
 * appends each chunk to `pending`, and takePictures removes whole pictures from the front and
 * passes them to the sink. Once `done` is set, later output is dropped and ffmpeg is killed. What
 * is left in `pending` and what ffmpeg complained about are judged after the tool has ended.
 */
#include "engine/readers/boardfilestreamdecode.h"

#include "engine/base/toolrunner.h"
#include "engine/picture/plainbmp.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdint>

namespace {

constexpr int kErrorLines = 3; // of ffmpeg's complaints, quoted in a problem

// Empty lines do not count towards the limit: with a count of 3, the lines a, (empty), b, c, d
// become "a | b | c".
QString FirstLines(const QString& text, int count) {
    QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() > count) {
        lines = lines.mid(0, count);
    }
    return lines.join(QStringLiteral(" | ")).trimmed();
}

} // namespace

QStringList StreamDecodeArguments(const QString& streamPath) {
    // A bare stream has no container to identify it, so the input format is named. Passthrough
    // keeps ffmpeg from repeating or dropping frames to even out the rate, which would upset the
    // picture count. The error log level keeps ordinary progress text out of the complaints quoted
    // later.
    return {QStringLiteral("-nostdin"),  QStringLiteral("-hide_banner"),
            QStringLiteral("-loglevel"), QStringLiteral("error"),
            QStringLiteral("-f"),        QStringLiteral("h264"),
            QStringLiteral("-i"),        streamPath,
            QStringLiteral("-fps_mode"), QStringLiteral("passthrough"),
            QStringLiteral("-f"),        QStringLiteral("image2pipe"),
            QStringLiteral("-c:v"),      QStringLiteral("bmp"),
            QStringLiteral("pipe:1")};
}

StreamPictures DecodeH264Stream(const QString& ffmpegPath, const QByteArray& stream, int boardWidth,
                                int boardHeight, const BoardPictureSink& sink,
                                const StopToken& stop) {
    StreamPictures result;
    // Deletes the folder and the stream in it when the function returns, so ffmpeg has to be
    // finished by then.
    QTemporaryDir work;
    if (!work.isValid()) {
        result.problems.append(
            QStringLiteral("no work folder for the decoder: %1").arg(work.errorString()));
        return result;
    }
    const QString folder = work.path() + u'/';
    const QString streamPath = folder + QStringLiteral("stream.264");
    {
        // The inner scope closes the file, which flushes its buffered bytes before ffmpeg opens
        // it.
        QFile file(streamPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(stream) != stream.size()) {
            result.problems.append(
                QStringLiteral("cannot write the restored stream: %1").arg(file.errorString()));
            return result;
        }
    }

    // The pictures arrive back to back on ffmpeg's output; each is handed on as soon as it is
    // whole, so the first can be shown while the rest are decoded.
    QByteArray pending;
    // Set once ffmpeg has put out anything taken for a picture, readable or not, so that an
    // unreadable picture is not also reported as no picture.
    bool any = false;
    bool done = false; // a picture could not be read, or the sink wants no more
    bool sizeReported = false;
    ToolLaunch launch;
    launch.stop = stop;
    const auto takePictures = [&] {
        // A BMP starts with a two-byte signature and a four-byte length, so six bytes are the
        // least that can tell where the picture ends.
        while (!done && pending.size() >= 6) {
            // Each BMP names its own length.
            const qint64 length = BmpDeclaredBytes(pending.constData(), pending.size()).value_or(0);
            if (length >= 6 && pending.size() < length) {
                return; // the rest of it is still on its way
            }
            any = true;
            QImage picture;
            // A length below 6, including the 0 used when none is found, leaves the picture null
            // and ends the loop. Going on would have no way to find the next picture.
            if (length >= 6) {
                picture.loadFromData(reinterpret_cast<const uchar*>(pending.constData()),
                                     static_cast<int>(length), "BMP");
            }
            if (picture.isNull()) {
                result.problems.append(
                    QStringLiteral("ffmpeg's picture %1 cannot be read").arg(result.pictures + 1));
                done = true;
                break;
            }
            pending.remove(0, length);
            // Pictures that are too small are reported once but still delivered at their own size.
            // Larger ones are cut, since H.264 codes whole 16-pixel blocks: a stream decoded to
            // 112 rows for a board of 100 loses the bottom 12.
            if (picture.width() < boardWidth || picture.height() < boardHeight) {
                if (!sizeReported) {
                    result.problems.append(QStringLiteral("decoded pictures are %1 x %2, smaller "
                                                          "than the board's %3 x %4")
                                               .arg(picture.width())
                                               .arg(picture.height())
                                               .arg(boardWidth)
                                               .arg(boardHeight));
                    sizeReported = true;
                }
            } else {
                picture = picture.copy(0, 0, boardWidth, boardHeight);
            }
            picture = picture.convertToFormat(QImage::Format_RGB32);
            // Numbers follow the order of arrival, and the picture the sink refuses is counted
            // too.
            ++result.pictures;
            if (!sink(result.pictures, picture)) {
                done = true;
            }
        }
        if (done) {
            pending.clear();
        }
    };
    launch.onOutputBytes = [&](const QByteArray& bytes) {
        // Output can still arrive after the kill; it is ignored so that no picture follows a
        // refusal.
        if (done) {
            return;
        }
        // Chunks need not match picture borders: one may hold several pictures or only part of
        // one.
        pending += bytes;
        takePictures();
        if (done && launch.Started()) {
            launch.process->kill(); // the rest would be thrown away
        }
    };
    const bool started = StartTool(launch, ffmpegPath, StreamDecodeArguments(streamPath), folder);
    WaitForTool(launch);
    if (!started) {
        result.problems.append(
            QStringLiteral("ffmpeg could not be started from %1").arg(ffmpegPath));
        return result;
    }
    if (!done && !pending.isEmpty()) {
        // Output ended inside a picture.
        any = true;
        result.problems.append(
            QStringLiteral("ffmpeg's picture %1 cannot be read").arg(result.pictures + 1));
    }
    // Read after the wait, when ffmpeg can add no more lines.
    const QString complaints = FirstLines(launch.ErrorTail(), kErrorLines);
    if (!any) {
        result.problems.append(
            QStringLiteral("ffmpeg decoded no picture%1")
                .arg(complaints.isEmpty() ? QString() : QStringLiteral(": ") + complaints));
    } else if (!complaints.isEmpty()) {
        result.problems.append(QStringLiteral("ffmpeg reported errors: %1").arg(complaints));
    }
    return result;
}
