#pragma once

#include <QDir>
#include <QSettings>
#include <QString>

#include <cstdio>

// The run of a screenshot tool `tool` OUTPUT_FOLDER: `shoot(language, output folder, work
// folder)` for Korean and then English, with the settings and the work files in a demo folder
// of its own below the temporary folder, removed before and after.
template <typename Shoot>
int RunShotsInDemoFolder(int argc, char** argv, const char* tool, const QString& demoName,
                         Shoot shoot) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", tool);
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    QDir work(QDir::tempPath() + u'/' + demoName);
    work.removeRecursively();
    work.mkpath(QStringLiteral("."));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.path());
    bool ok = true;
    for (const QString& language : {QStringLiteral("ko"), QStringLiteral("en")}) {
        ok = shoot(language, out, work.path()) && ok;
    }
    work.removeRecursively();
    std::printf("%s\n", ok ? "screenshots written" : "screenshots failed");
    return ok ? 0 : 1;
}
