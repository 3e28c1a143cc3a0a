// The Queue window's "at once" setting: how many items run side by side, the limit on
// extraction-heavy ones, stopping one of several, and the setting kept across a restart. The
// items run the real tools on small generated sources; each is held at a known point.
#include "queueharness.h"

#include <QComboBox>
#include <QSettings>

#include <map>

namespace {

// Holds each named item (by its source's file name) at its first stage of writing its output
// (a .qma's frames, a .qmb's units), until it is let go; other items pass. All are let go as it
// goes.
class Holds {
public:
    Holds(QueueController& queue, const QStringList& names) : state_(std::make_shared<State>()) {
        for (const QString& name : names) {
            state_->holds.emplace(name, std::make_unique<Hold>());
        }
        queue.SetStageGate([state = state_](const QString& source, ProgressStage stage) {
            if (stage != ProgressStage::WritingFrames && stage != ProgressStage::ListingUnits) {
                return;
            }
            const auto it = state->holds.find(QFileInfo(source).fileName());
            if (it != state->holds.end() && !it->second->reached.exchange(true)) {
                it->second->release.tryAcquire(1, 30000);
            }
        });
    }
    ~Holds() { ReleaseAll(); }
    bool Reached(const QString& name) const { return state_->holds.at(name)->reached; }
    void Release(const QString& name) { state_->holds.at(name)->release.release(); }
    void ReleaseAll() {
        for (auto& [name, hold] : state_->holds) {
            hold->release.release();
        }
    }

private:
    struct Hold {
        std::atomic<bool> reached{false};
        QSemaphore release;
    };
    struct State {
        std::map<QString, std::unique_ptr<Hold>> holds;
    };
    std::shared_ptr<State> state_;
};

QComboBox* AtOnceBox(QueueHarness& q) {
    return q.Window().findChild<QComboBox*>(QStringLiteral("atOnceBox"));
}

// Chooses `text` in the at-once list with the keyboard, as the operator does.
void ChooseAtOnce(QueueHarness& q, const QString& text) {
    QComboBox* box = AtOnceBox(q);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = box->findText(text); i > 0; --i) {
        QTest::keyClick(box, Qt::Key_Down);
    }
}

// The items' sources that run now, in queue order.
QStringList RunningSources(const QueueHarness& q) {
    QStringList running;
    for (int i = 0; i < q.queue->Count(); ++i) {
        if (q.State(i) == QueueState::Running) {
            running << QFileInfo(q.queue->Item(i).job.sourcePath).fileName();
        }
    }
    return running;
}

// The most items of `among` (all when empty) seen running at once as the states change.
std::shared_ptr<int> WatchMostRunning(QueueHarness& q, const QStringList& among = {}) {
    auto most = std::make_shared<int>(0);
    QObject::connect(q.queue.get(), &QueueController::ItemChanged, [&q, most, among] {
        const QStringList running = RunningSources(q);
        const auto counted = std::count_if(running.begin(), running.end(), [&](const QString& s) {
            return among.isEmpty() || among.contains(s);
        });
        *most = std::max(*most, static_cast<int>(counted));
    });
    return most;
}

// The converter window's board and format for the next added files.
void UseBoard(QueueHarness& q, const char* across, const char* down,
              const char* format = "qmaRadio") {
    q.h.Type("modulesAcrossEdit", across);
    q.h.Type("modulesDownEdit", down);
    QTest::mouseClick(q.h.Find<QWidget>(format), Qt::LeftButton);
}

int WorkFolders(const QueueHarness& q) {
    return static_cast<int>(
        QDir(q.h.paths.clipTempFolder).entryList({QStringLiteral("job-*")}, QDir::Dirs).size());
}

} // namespace

class QueueAtOnceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UseTemporarySettings(settingsFolder_); }
    void init() { OpenClipvaneSettings()->clear(); }

    // As many items run side by side as chosen, in queue order, the rest waiting until one
    // ends; auto runs one per core.
    void theChosenNumberOfItemsRunsAtOnce_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("cores");
        QTest::addColumn<int>("together");
        QTest::newRow("1") << QStringLiteral("1") << 4 << 1;
        QTest::newRow("2") << QStringLiteral("2") << 4 << 2;
        QTest::newRow("auto on 2 cores") << QStringLiteral("자동") << 2 << 2;
        QTest::newRow("auto on 1 core") << QStringLiteral("자동") << 1 << 1;
    }
    void theChosenNumberOfItemsRunsAtOnce() {
        QFETCH(QString, choice);
        QFETCH(int, cores);
        QFETCH(int, together);
        QueueHarness q;
        q.queue->SetCores(cores);
        UseBoard(q, "2", "1");
        const QStringList names{"a.mp4", "b.mp4", "c.mp4"};
        q.AddFiles({q.Movie(names[0]), q.Movie(names[1]), q.Movie(names[2])});
        QCOMPARE(q.queue->Count(), 3);
        Holds holds(*q.queue, names);
        ChooseAtOnce(q, choice);
        QCOMPARE(AtOnceBox(q)->currentText(), choice);
        const auto most = WatchMostRunning(q);
        q.Click("startButton");
        for (int i = 0; i < together; ++i) {
            QTRY_VERIFY_WITH_TIMEOUT(holds.Reached(names[i]), kRunMs);
        }
        QCOMPARE(RunningSources(q), names.mid(0, together));
        QStringList kept;
        for (int i = 0; i < names.size(); ++i) {
            kept << names[i] + QLatin1String(i < together ? ":running" : ":waiting");
        }
        QCOMPARE(q.KeptSources(), kept);
        holds.ReleaseAll();
        QTRY_VERIFY_WITH_TIMEOUT(!q.queue->Busy(), kRunMs);
        QCOMPARE(q.KeptSources(), (QStringList{"a.mp4:done", "b.mp4:done", "c.mp4:done"}));
        QCOMPARE(*most, together);
    }

    // Of two items running, Stop ends the selected one alone, in its own work folder; the next
    // waiting item takes its place and the other runs on to done. Stop all ends every running
    // item.
    void stopEndsOneOfTwoAndStopAllEndsBoth() {
        QueueHarness q;
        q.queue->SetCores(4);
        UseBoard(q, "2", "1");
        const QStringList names{"a.mp4", "b.mp4", "c.mp4", "d.mp4"};
        q.AddFiles({q.Movie(names[0]), q.Movie(names[1]), q.Movie(names[2]), q.Movie(names[3])});
        QCOMPARE(q.queue->Count(), 4);
        Holds holds(*q.queue, names);
        ChooseAtOnce(q, QStringLiteral("2"));
        q.Click("startButton");
        QTRY_VERIFY_WITH_TIMEOUT(holds.Reached("a.mp4") && holds.Reached("b.mp4"), kRunMs);
        QCOMPARE(WorkFolders(q), 2);
        // Each output's temporary file, as its writer tells it.
        QTRY_VERIFY_WITH_TIMEOUT(!q.queue->Item(0).partialPath.isEmpty() &&
                                     !q.queue->Item(1).partialPath.isEmpty(),
                                 kRunMs);
        QVERIFY(QFileInfo::exists(q.queue->Item(0).partialPath));
        QVERIFY(QFileInfo::exists(q.queue->Item(1).partialPath));

        q.Select({0});
        q.Click("stopButton");
        holds.Release("a.mp4");
        QTRY_COMPARE_WITH_TIMEOUT(q.State(0), QueueState::Stopped, kRunMs);
        QTRY_VERIFY_WITH_TIMEOUT(holds.Reached("c.mp4"), kRunMs);
        QCOMPARE(RunningSources(q), (QStringList{"b.mp4", "c.mp4"}));
        QVERIFY(!QFileInfo::exists(q.Out("a.qma")));

        holds.Release("b.mp4");
        QTRY_COMPARE_WITH_TIMEOUT(q.State(1), QueueState::Done, kRunMs);
        QTRY_VERIFY_WITH_TIMEOUT(holds.Reached("d.mp4"), kRunMs);
        QCOMPARE(RunningSources(q), (QStringList{"c.mp4", "d.mp4"}));
        QVERIFY(QFileInfo(q.Out("b.qma")).size() > 0);

        q.Click("stopAllButton");
        holds.ReleaseAll();
        QTRY_VERIFY_WITH_TIMEOUT(!q.queue->Busy(), kRunMs);
        QCOMPARE(q.KeptSources(),
                 (QStringList{"a.mp4:stopped", "b.mp4:done", "c.mp4:stopped", "d.mp4:stopped"}));
        QVERIFY(!QFileInfo::exists(q.Out("c.qma")) && !QFileInfo::exists(q.Out("d.qma")));
        QCOMPARE(WorkFolders(q), 0);
    }

    // Fewer at once while items run: none of them stops; the next starts only once both have
    // ended.
    void fewerAtOnceTakesEffectAsItemsEnd() {
        QueueHarness q;
        q.queue->SetCores(4);
        UseBoard(q, "2", "1");
        const QStringList names{"a.mp4", "b.mp4", "c.mp4"};
        q.AddFiles({q.Movie(names[0]), q.Movie(names[1]), q.Movie(names[2])});
        Holds holds(*q.queue, names);
        ChooseAtOnce(q, QStringLiteral("2"));
        q.Click("startButton");
        QTRY_VERIFY_WITH_TIMEOUT(holds.Reached("a.mp4") && holds.Reached("b.mp4"), kRunMs);
        ChooseAtOnce(q, QStringLiteral("1"));
        QCOMPARE(q.queue->AtOnce(), 1);
        holds.Release("a.mp4");
        QTRY_COMPARE_WITH_TIMEOUT(q.State(0), QueueState::Done, kRunMs);
        QCOMPARE(RunningSources(q), QStringList{"b.mp4"});
        QCOMPARE(q.State(2), QueueState::Waiting);
        holds.Release("b.mp4");
        QTRY_VERIFY_WITH_TIMEOUT(holds.Reached("c.mp4"), kRunMs);
        QCOMPARE(q.KeptSources(), (QStringList{"a.mp4:done", "b.mp4:done", "c.mp4:running"}));
    }

    // Two at once on a machine of 4 cores lets one extraction-heavy item run (a 512 x 64
    // board): the second heavy one waits while a light one behind it goes first. On 8 cores
    // both heavy ones run. Read from the queue file, a .qma on a small board counts as heavy
    // until its check has probed its source; a .qmb's board tells at once.
    void heavyItemsRunOnePerFourCores_data() {
        QTest::addColumn<int>("cores");
        QTest::addColumn<QByteArray>("lightFormat");
        QTest::addColumn<bool>("restarted");
        QTest::addColumn<QStringList>("runFirst");
        QTest::addColumn<int>("heavyTogether");
        QTest::newRow("4 cores") << 4 << QByteArray("qmaRadio") << false
                                 << QStringList{"h1.mp4", "light.mp4"} << 1;
        QTest::newRow("8 cores") << 8 << QByteArray("qmaRadio") << false
                                 << QStringList{"h1.mp4", "h2.mp4"} << 2;
        QTest::newRow("4 cores, a .qma read from the queue file")
            << 4 << QByteArray("qmaRadio") << true << QStringList{"h1.mp4"} << 1;
        QTest::newRow("4 cores, a .qmb read from the queue file")
            << 4 << QByteArray("qmbRadio") << true << QStringList{"h1.mp4", "light.mp4"} << 1;
    }
    void heavyItemsRunOnePerFourCores() {
        QFETCH(int, cores);
        QFETCH(QByteArray, lightFormat);
        QFETCH(bool, restarted);
        QFETCH(QStringList, runFirst);
        QFETCH(int, heavyTogether);
        QueueHarness q;
        UseBoard(q, "32", "4");
        q.AddFiles({q.Movie(QStringLiteral("h1.mp4")), q.Movie(QStringLiteral("h2.mp4"))});
        UseBoard(q, "2", "1", lightFormat.constData());
        q.AddFiles({q.Movie(QStringLiteral("light.mp4"))});
        QCOMPARE(q.queue->Count(), 3);
        if (restarted) {
            q.Restart();
        }
        q.queue->SetCores(cores);
        Holds holds(*q.queue, {"h1.mp4", "h2.mp4", "light.mp4"});
        ChooseAtOnce(q, QStringLiteral("2"));
        const auto heavyMost = WatchMostRunning(q, {"h1.mp4", "h2.mp4"});
        q.Click("startButton");
        for (const QString& name : runFirst) {
            QTRY_VERIFY_WITH_TIMEOUT(holds.Reached(name), kRunMs);
        }
        QCOMPARE(RunningSources(q), runFirst);
        holds.ReleaseAll();
        QTRY_VERIFY_WITH_TIMEOUT(!q.queue->Busy(), kRunMs);
        QCOMPARE(q.KeptSources(), (QStringList{"h1.mp4:done", "h2.mp4:done", "light.mp4:done"}));
        QCOMPARE(*heavyMost, heavyTogether);
    }

    // The choice is kept in the settings and shown again after a restart; a kept number above
    // the machine's cores runs as many as it has, anything else unreadable runs one.
    void theSettingIsKeptAcrossARestart_data() {
        QTest::addColumn<QString>("kept");   // in the settings before the window opens
        QTest::addColumn<QString>("choice"); // then chosen in the window
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("atOnce");
        QTest::newRow("a number") << QString() << QStringLiteral("3") << QStringLiteral("3")
                                  << QStringLiteral("3") << 3;
        QTest::newRow("auto") << QString() << QStringLiteral("자동") << QStringLiteral("auto")
                              << QStringLiteral("자동") << 0;
        QTest::newRow("none kept")
            << QString() << QString() << QString() << QStringLiteral("1") << 1;
        QTest::newRow("more than the cores") << QStringLiteral("12") << QString()
                                             << QStringLiteral("12") << QStringLiteral("4") << 4;
        QTest::newRow("not a number") << QStringLiteral("many") << QString()
                                      << QStringLiteral("many") << QStringLiteral("1") << 1;
    }
    void theSettingIsKeptAcrossARestart() {
        QFETCH(QString, kept);
        QFETCH(QString, choice);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(int, atOnce);
        if (!kept.isEmpty()) {
            OpenClipvaneSettings()->setValue(QStringLiteral("Queue/AtOnce"), kept);
        }
        QueueHarness q;
        q.queue->SetCores(4);
        QCOMPARE(AtOnceBox(q)->count(), 5); // 1 to 4, and auto
        if (!choice.isEmpty()) {
            ChooseAtOnce(q, choice);
        }
        q.Restart();
        q.queue->SetCores(4);
        QCOMPARE(OpenClipvaneSettings()->value(QStringLiteral("Queue/AtOnce")).toString(), stored);
        QCOMPARE(AtOnceBox(q)->currentText(), shown);
        QCOMPARE(q.queue->AtOnce(), atOnce);
    }

private:
    QTemporaryDir settingsFolder_;
};

QTEST_MAIN(QueueAtOnceTest)
#include "queuewindow_atonce_test.moc"
