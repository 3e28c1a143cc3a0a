#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Test sources, each made by ffmpeg's lavfi when a test first asks for it (ctest runs every
// test in its own process, so each makes only what it uses). 96 x 64 at 25 fps:
// movie.<ext> 10 frames in that container, still.<ext> one picture, "audio first.mp4" with its
// audio stream first, long.mp4 35 frames; large.mp4 is 400 x 300 with 5 frames.
// empty.mp4 has no bytes, notes.mp4 holds text, folder.mp4 is a folder. frames<N>.gif is an
// animated GIF of N frames, sound.m4a holds sound alone.
class GeneratedSources {
public:
    static GeneratedSources& Get() {
        static GeneratedSources sources;
        return sources;
    }
    bool Ready() const { return !ffmpeg_.isEmpty() && dir_.isValid(); }

    // The path of source `name`, made first when needed; the path even when making failed.
    QString Path(const QString& name) {
        const QString path = dir_.path() + u'/' + name;
        if (!QFileInfo::exists(path)) {
            Make(name, path);
        }
        return path;
    }

private:
    GeneratedSources() : ffmpeg_(QStandardPaths::findExecutable(QStringLiteral("ffmpeg"))) {}

    void Make(const QString& name, const QString& path) {
        if (name == QLatin1String("empty.mp4")) {
            QFile(path).open(QIODevice::WriteOnly);
            return;
        }
        if (name == QLatin1String("notes.mp4")) {
            QFile text(path);
            text.open(QIODevice::WriteOnly);
            text.write("this is not a movie\n");
            return;
        }
        if (name == QLatin1String("folder.mp4")) {
            QDir(dir_.path()).mkdir(name);
            return;
        }
        const QStringList small{"-f", "lavfi", "-i", "testsrc=size=96x64:rate=25:duration=0.4"};
        QStringList args;
        if (name.startsWith(QLatin1String("movie."))) {
            args = small;
            if (!name.endsWith(QLatin1String(".gif"))) {
                args << "-pix_fmt"
                     << "yuv420p";
            }
        } else if (name.startsWith(QLatin1String("still."))) {
            args = small + QStringList{"-frames:v", "1"};
        } else if (name == QLatin1String("audio first.mp4")) {
            args = QStringList{"-f", "lavfi", "-i", "sine=duration=0.4"} + small +
                   QStringList{"-map", "0:a", "-map", "1:v", "-pix_fmt", "yuv420p"};
        } else if (name == QLatin1String("long.mp4")) {
            args =
                QStringList{"-f",       "lavfi",  "-i", "testsrc=size=96x64:rate=25:duration=1.4",
                            "-pix_fmt", "yuv420p"};
        } else if (name.startsWith(QLatin1String("frames")) &&
                   name.endsWith(QLatin1String(".gif"))) {
            const int frames = name.mid(6).chopped(4).toInt();
            args = QStringList{"-f",        "lavfi",
                               "-i",        "testsrc=size=96x64:rate=25",
                               "-frames:v", QString::number(frames)};
        } else if (name == QLatin1String("sound.m4a")) {
            args = QStringList{"-f", "lavfi", "-i", "sine=duration=0.3"};
        } else if (name == QLatin1String("large.mp4")) {
            args =
                QStringList{"-f",       "lavfi",  "-i", "testsrc=size=400x300:rate=25:duration=0.2",
                            "-pix_fmt", "yuv420p"};
        } else {
            return; // a name that stays missing
        }
        QProcess p;
        p.start(ffmpeg_, QStringList{"-v", "error", "-y"} + args + QStringList{path});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            ADD_FAILURE() << "could not generate " << qPrintable(name) << ": "
                          << p.readAllStandardError().constData();
        }
    }

    QString ffmpeg_;
    QTemporaryDir dir_;
};

// A test that needs the generated sources; skipped where ffmpeg is missing.
class GeneratedSourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GeneratedSources::Get().Ready()) {
            GTEST_SKIP() << "ffmpeg is needed to generate the sources";
        }
    }
    static QString Source(const char* name) { return GeneratedSources::Get().Path(name); }
};
