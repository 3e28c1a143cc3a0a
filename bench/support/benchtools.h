#pragma once

// Helpers the long-clip benchmarks share: running a tool bare, generating a clip with lavfi,
// medians and the peak memory of a process.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

// Runs `program` with `args` in `workingFolder`, its standard output into `standardOutputFile`
// (discarded when empty); true when it exited with 0.
inline bool RunBare(const QString& program, const QStringList& args, const QString& workingFolder,
                    const QString& standardOutputFile = {}) {
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setWorkingDirectory(workingFolder);
    p.setStandardOutputFile(standardOutputFile.isEmpty() ? QProcess::nullDevice()
                                                         : standardOutputFile);
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A 1080p, 30 fps H.264 clip of `seconds` from lavfi's test source at `path`.
inline bool MakeClip(const QString& ffmpeg, const QString& path, int seconds,
                     const QString& workingFolder) {
    std::fprintf(stderr, "generating a %d s 1080p clip...\n", seconds);
    const QString lavfi =
        QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=%1").arg(seconds);
    return RunBare(ffmpeg,
                   {"-v", "error", "-f", "lavfi", "-i", lavfi, "-c:v", "libx264", "-preset",
                    "ultrafast", "-crf", "30", "-pix_fmt", "yuv420p", "-y", path},
                   workingFolder);
}

// The clip of MakeClip kept in the user's cache folder (clipvane-bench/), made on the first
// run only; `copy` tells apart clips of the same length. Empty when it could not be made.
inline QString CachedClip(const QString& ffmpeg, int seconds, int copy = 0) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/clipvane-bench/");
    QDir().mkpath(folder);
    const QString first = folder + QStringLiteral("clip %1 s.mp4").arg(seconds);
    if (!QFile::exists(first)) {
        const QString partial = folder + QStringLiteral("making %1 s.mp4").arg(seconds);
        if (!MakeClip(ffmpeg, partial, seconds, folder) || !QFile::rename(partial, first)) {
            QFile::remove(partial);
            return {};
        }
    }
    if (copy == 0) {
        return first;
    }
    const QString path = folder + QStringLiteral("clip %1 s copy %2.mp4").arg(seconds).arg(copy);
    if (!QFile::exists(path) && !QFile::copy(first, path)) {
        return {};
    }
    return path;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// CPU seconds of this process and of its ended children.
inline double CpuSeconds() {
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        total += usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

// The peak resident memory of this process in MiB.
inline double OwnPeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // KiB on Linux
}

// The peak resident memory so far of process `pid` in MiB (VmHWM); 0 when it cannot be read.
inline double PeakMiBOf(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0;
}

// One run of a program with its output dropped: its time in ms (-1 unless it exited 0) and its
// peak memory in MiB, sampled until it ends.
struct MeasuredRun {
    double ms = -1;
    double peakMiB = 0;
};

inline MeasuredRun RunMeasured(const QString& program, const QStringList& args) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    MeasuredRun run;
    if (!p.waitForStarted(-1)) {
        return run;
    }
    const qint64 pid = p.processId();
    while (!p.waitForFinished(20)) {
        run.peakMiB = std::max(run.peakMiB, PeakMiBOf(pid));
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
        run.ms = t.nsecsElapsed() / 1e6;
    }
    return run;
}

// The built console program, which every bench target is told the folder of.
inline QString CliProgram() {
    return QStringLiteral(CLIPVANE_BIN_DIR "/clipvane-cli");
}
