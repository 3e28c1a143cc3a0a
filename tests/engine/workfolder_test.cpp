#include "engine/base/workfolder.h"

#include "tempfolder.h"

#include <QDir>
#include <QProcess>
#include <QSysInfo>

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

// The id of a process that has ended.
qint64 EndedProcessId() {
    QProcess p;
    p.start(QStringLiteral("/bin/true"), {});
    p.waitForFinished();
    return p.processId() != 0 ? p.processId() : 999999;
}

TEST(WorkFolder, HoldsALockAndGoesWithEverythingInIt) {
    TempFolder parent;
    QString path;
    {
        const WorkFolder folder(parent.Path(), QStringLiteral("job-qmb"));
        ASSERT_TRUE(folder.IsValid()) << qPrintable(folder.ErrorString());
        path = folder.Path();
        EXPECT_TRUE(path.startsWith(parent.Path() + QStringLiteral("job-qmb-")));
        EXPECT_TRUE(QFileInfo::exists(path + QLatin1String(kWorkFolderLockName)));
        QDir().mkpath(path + QStringLiteral("sub"));
        parent.Write(path.mid(parent.Path().size()) + QStringLiteral("sub/a.264"), "stream");
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(WorkFolder, SweepRemovesOnlyFoldersWhoseOwnerIsGone) {
    TempFolder parent;
    const WorkFolder live(parent.Path(), QStringLiteral("job-qmb"));
    ASSERT_TRUE(live.IsValid());

    // A folder whose lock names a process that ended without removing it.
    QDir(parent.Path()).mkpath("job-still-dead00");
    parent.Write(QStringLiteral("job-still-dead00/") + QLatin1String(kWorkFolderLockName),
                 QString::number(EndedProcessId()).toLatin1() + "\nclipvane\n" +
                     QSysInfo::machineHostName().toLocal8Bit() + "\n");
    parent.Write("job-still-dead00/out.bin", "work");
    // Folders without a lock: an old one left by an earlier version, one just being made.
    for (const char* name : {"job-qmb-old000", "job-qmb-young0"}) {
        QDir(parent.Path()).mkpath(name);
        parent.Write(QStringLiteral("%1/x").arg(QLatin1String(name)), "work");
    }
    // Locks that name no process (a run cut off between making its lock and filling it): an
    // old one is left over, a young one may still be being filled.
    for (const char* name : {"job-qmb-cutold", "job-qmb-cutnew"}) {
        QDir(parent.Path()).mkpath(name);
        parent.Write(QStringLiteral("%1/").arg(QLatin1String(name)) +
                         QLatin1String(kWorkFolderLockName),
                     "");
    }
    const auto ageBy2h = [&parent](const QString& relative) {
        const std::filesystem::path path(QFile::encodeName(parent.File(relative)).toStdString());
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) -
                                                   std::chrono::hours(2));
    };
    ageBy2h("job-qmb-old000");
    ageBy2h(QStringLiteral("job-qmb-cutold/") + QLatin1String(kWorkFolderLockName));
    // Not a work folder at all.
    QDir(parent.Path()).mkpath("jobs-of-the-operator");

    EXPECT_EQ(SweepAbandonedWorkFolders(parent.Path(), QStringLiteral("job")), 3);
    // Both sorted the same way: the live folder's random suffix may start with a capital.
    QStringList left = QDir(parent.Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    left.sort();
    QStringList expected{QDir(live.Path()).dirName(), "job-qmb-young0", "job-qmb-cutnew",
                         "jobs-of-the-operator"};
    expected.sort();
    EXPECT_EQ(left, expected);
}

} // namespace
