#include "engine/base/workfolder.h"

#include "tempfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QProcess>
#include <QSysInfo>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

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
    // Locks naming a running process: this one under another program's name (the number was
    // taken over), and one of another machine sharing the folder.
    const QByteArray thisProcess = QByteArray::number(QCoreApplication::applicationPid());
    const QByteArray thisHost = QSysInfo::machineHostName().toLocal8Bit();
    const QList<std::pair<const char*, QByteArray>> otherLocks{
        {"job-qmb-reused", thisProcess + "\nsome-other-program\n" + thisHost + "\n"},
        {"job-qmb-remote", QByteArray::number(EndedProcessId()) + "\nclipvane\nelsewhere-host\n"},
    };
    for (const auto& [name, lock] : otherLocks) {
        QDir(parent.Path()).mkpath(name);
        parent.Write(QStringLiteral("%1/").arg(QLatin1String(name)) +
                         QLatin1String(kWorkFolderLockName),
                     lock);
    }
    // Folders a sweeper was cut off removing: an old one goes, a young one may still be going.
    for (const char* name : {"job.swept-1-old", "job.swept-1-young"}) {
        QDir(parent.Path()).mkpath(name);
    }
    ageBy2h("job.swept-1-old");
    // Not a work folder at all.
    QDir(parent.Path()).mkpath("jobs-of-the-operator");

    EXPECT_EQ(SweepAbandonedWorkFolders(parent.Path(), QStringLiteral("job")), 4);
    // Both sorted the same way: the live folder's random suffix may start with a capital.
    QStringList left = QDir(parent.Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    left.sort();
    QStringList expected{
        QDir(live.Path()).dirName(), "job-qmb-young0",      "job-qmb-cutnew", "job-qmb-remote",
        "job.swept-1-young",         "jobs-of-the-operator"};
    expected.sort();
    EXPECT_EQ(left, expected);
}

// Qt's warnings during a sweep (a lock removed under its holder shows as one).
QMutex gWarningsMutex;
QStringList gWarnings;

void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        const QMutexLocker lock(&gWarningsMutex);
        gWarnings << text;
    }
}

TEST(WorkFolder, SweepsAtOnceRemoveEachAbandonedFolderOnceAndLeaveTheLiveOnes) {
    const qint64 ended = EndedProcessId();
    const QByteArray deadLock = QByteArray::number(ended) + "\nclipvane-cli\n" +
                                QSysInfo::machineHostName().toLocal8Bit() + "\n";
    gWarnings.clear();
    const QtMessageHandler earlier = qInstallMessageHandler(KeepWarning);
    constexpr int kRounds = 10;
    constexpr int kAbandoned = 40;
    constexpr int kSweepers = 8;
    for (int round = 0; round < kRounds; ++round) {
        TempFolder parent;
        std::vector<std::unique_ptr<WorkFolder>> live;
        for (int i = 0; i < 3; ++i) {
            live.push_back(std::make_unique<WorkFolder>(parent.Path(), QStringLiteral("job-qmb")));
            ASSERT_TRUE(live.back()->IsValid());
        }
        for (int i = 0; i < kAbandoned; ++i) {
            const QString name = QStringLiteral("job-qmb-dead%1").arg(i, 2, 10, QLatin1Char('0'));
            QDir(parent.Path()).mkpath(name);
            parent.Write(name + u'/' + QLatin1String(kWorkFolderLockName), deadLock);
            parent.Write(name + QStringLiteral("/frame.png"), "work");
        }
        std::atomic<int> removed = 0;
        std::latch start(kSweepers);
        std::vector<std::thread> sweepers;
        for (int i = 0; i < kSweepers; ++i) {
            sweepers.emplace_back([&] {
                start.arrive_and_wait();
                removed += SweepAbandonedWorkFolders(parent.Path(), QStringLiteral("job"));
            });
        }
        for (std::thread& sweeper : sweepers) {
            sweeper.join();
        }
        EXPECT_EQ(removed.load(), kAbandoned) << "round " << round;
        QStringList left =
            QDir(parent.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QStringList expected;
        for (const auto& folder : live) {
            expected << QDir(folder->Path()).dirName();
            EXPECT_TRUE(QFileInfo::exists(folder->Path() + QLatin1String(kWorkFolderLockName)));
        }
        left.sort();
        expected.sort();
        EXPECT_EQ(left, expected) << "round " << round;
    }
    qInstallMessageHandler(earlier);
    EXPECT_TRUE(gWarnings.isEmpty()) << qPrintable(gWarnings.join(u'\n'));
}

} // namespace
