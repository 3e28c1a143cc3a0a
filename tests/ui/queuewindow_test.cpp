// The queue in the converter window: Add to queue, the Queue window's commands, a run off the
// user-interface thread with the window usable meanwhile, and the kept queue after a restart.
// The items run the real tools on small generated sources.
#include "queueharness.h"

#include "ui/queuemodel.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QSemaphore>
#include <QTreeView>

#include <algorithm>
#include <atomic>
#include <memory>

class QueueWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UseTemporarySettings(settingsFolder_); }
    void init() { OpenClipvaneSettings()->clear(); }

    // Add to queue takes the loaded source with its crop as drawn, the board and the format,
    // named with the Save dialog in the queue's folder; the queue file holds it at once.
    void addToQueueTakesTheJobAsTheWindowHoldsIt() {
        QueueHarness q;
        q.h.Load(q.h.MakeMovie());
        q.h.Type("modulesAcrossEdit", "3");
        q.h.Type("cropWEdit", "200");
        q.h.prompts.AnswerNextFileDialog(q.Out("shop"));
        QTest::mouseClick(q.h.Find<QWidget>("addToQueueButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(q.queue->Count(), 1, kRunMs);
        QVERIFY(q.h.prompts.FileAsks().last().save);
        QCOMPARE(QDir(q.h.prompts.FileAsks().last().request.folder).canonicalPath(),
                 QDir(q.out.path()).canonicalPath());
        const QueueItem& item = q.queue->Item(0);
        QCOMPARE(QFileInfo(item.job.sourcePath).fileName(), QStringLiteral("clip.mp4"));
        QCOMPARE(item.job.outputPath, q.Out("shop.qmb"));
        QCOMPARE(item.job.modulesAcross, 3u);
        QCOMPARE(item.job.crop.width, 200u);
        QVERIFY(!item.wholePicture);
        QCOMPARE(item.state, QueueState::Waiting);
        QCOMPARE(q.KeptSources(), QStringList{"clip.mp4:waiting"});
        QVERIFY(q.h.prompts.Messages().isEmpty());
    }

    // A refused item says why at once and is not added: an output another item writes, a
    // source that holds no picture; a cancelled Save dialog adds nothing.
    void refusedAddsSayWhyAtOnce() {
        QueueHarness q;
        const QString movie = q.h.MakeMovie();
        q.h.Load(movie);
        q.h.prompts.AnswerNextFileDialog(q.Out("clip.qmb"));
        QTest::mouseClick(q.h.Find<QWidget>("addToQueueButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(q.queue->Count(), 1, kRunMs);
        // Cancelled.
        QTest::mouseClick(q.h.Find<QWidget>("addToQueueButton"), Qt::LeftButton);
        QCOMPARE(q.queue->Count(), 1);
        QVERIFY(q.h.prompts.Messages().isEmpty());
        // Add files: the same source writes the same SOURCE-NAME.EXT; a text file is no picture.
        QFile notPicture(q.h.folder.filePath(QStringLiteral("notes.mp4")));
        QVERIFY(notPicture.open(QIODevice::WriteOnly));
        notPicture.write("not a movie at all");
        notPicture.close();
        q.AddFiles({movie, notPicture.fileName()});
        QCOMPARE(q.queue->Count(), 1);
        QCOMPARE(q.h.prompts.Messages().size(), 1);
        const QString text = q.h.prompts.Messages().first().text;
        QVERIFY2(text.contains(QStringLiteral("both write")) &&
                     text.contains(QDir::toNativeSeparators(q.Out("clip.qmb"))),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("notes.mp4")), qPrintable(text));
        QCOMPARE(q.KeptSources(), QStringList{"clip.mp4:waiting"});
    }

    // Add files names each item SOURCE-NAME.EXT in the queue's folder, a still in the still
    // format; a drag, or Ctrl+Up and Ctrl+Down, move the selected rows, which stay selected;
    // Remove takes them out; the file follows each change.
    void addFilesReorderAndRemove() {
        QueueHarness q;
        const QString a = q.Movie(QStringLiteral("a.mp4"));
        const QString b = q.Movie(QStringLiteral("b.mp4"));
        const QString still = q.h.MakeStill();
        q.AddFiles({a, b, still});
        QCOMPARE(q.Sources(), (QStringList{"a.mp4", "b.mp4", "still.png"}));
        QCOMPARE(q.queue->Item(0).job.outputPath, q.Out("a.qmb"));
        QCOMPARE(q.queue->Item(2).job.outputPath, q.Out("still.qia"));
        QVERIFY(q.queue->Item(0).wholePicture);

        q.Select({2});
        q.DragSelectedOnto(0);
        QCOMPARE(q.Sources(), (QStringList{"still.png", "a.mp4", "b.mp4"}));
        QCOMPARE(q.SelectedRows(), (QList<int>{0}));
        q.Select({0, 2});
        q.DragSelectedOnto(1);
        QCOMPARE(q.Sources(), (QStringList{"still.png", "b.mp4", "a.mp4"}));
        QCOMPARE(q.SelectedRows(), (QList<int>{0, 1}));
        QCOMPARE(q.KeptSources(),
                 (QStringList{"still.png:waiting", "b.mp4:waiting", "a.mp4:waiting"}));

        // The keyboard's way: Ctrl+Up and Ctrl+Down move the selection by one, not past an end.
        q.Select({2});
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}) {
            QTest::keyClick(q.List(), key, Qt::ControlModifier);
        }
        QCOMPARE(q.Sources(), (QStringList{"a.mp4", "still.png", "b.mp4"}));
        QCOMPARE(q.SelectedRows(), (QList<int>{0}));
        QTest::keyClick(q.List(), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(q.Sources(), (QStringList{"still.png", "a.mp4", "b.mp4"}));
        QCOMPARE(q.SelectedRows(), (QList<int>{1}));
        QCOMPARE(q.KeptSources(),
                 (QStringList{"still.png:waiting", "a.mp4:waiting", "b.mp4:waiting"}));

        q.Select({1});
        q.Click("removeButton");
        QCOMPARE(q.Sources(), (QStringList{"still.png", "b.mp4"}));
        QCOMPARE(q.KeptSources(), (QStringList{"still.png:waiting", "b.mp4:waiting"}));
    }

    // A drop of several files on the Queue window adds each as Add files... does.
    void aDropOfSeveralFilesAddsEach() {
        QueueHarness q;
        const QString a = q.Movie(QStringLiteral("a.mp4"));
        const QString still = q.h.MakeStill();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(still)});
        QueueWindow& window = q.Window();
        const QPoint at(window.width() / 2, window.height() - 4);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        bool checked = false;
        QObject::connect(q.queue.get(), &QueueController::AddsChecked,
                         [&checked] { checked = true; });
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        QTRY_VERIFY_WITH_TIMEOUT(checked, kRunMs);
        QCOMPARE(q.Sources(), (QStringList{"a.mp4", "still.png"}));
        QCOMPARE(q.queue->Item(1).job.outputPath, q.Out("still.qia"));
    }

    // The queue runs off the user-interface thread: while an item is held running, the window
    // takes a typed field, and Stop ends that item alone; the next one runs to done. Retry
    // runs the stopped one again, Clear done empties the list, Open folder opens the output's.
    void runStopOneRetryAndClearDone() {
        QueueHarness q;
        q.h.Type("modulesAcrossEdit", "2");
        q.h.Type("modulesDownEdit", "1");
        QTest::mouseClick(q.h.Find<QWidget>("qmaRadio"), Qt::LeftButton);
        q.AddFiles({q.Movie(QStringLiteral("a.mp4")), q.Movie(QStringLiteral("b.mp4"))});
        QCOMPARE(q.queue->Count(), 2);
        auto held = std::make_shared<QSemaphore>(0);
        HoldWritingFrames(*q.queue, held);
        q.Click("startButton");
        QTRY_VERIFY_WITH_TIMEOUT(!q.queue->Item(0).partialPath.isEmpty(), kRunMs);
        QCOMPARE(q.State(0), QueueState::Running);
        QCOMPARE(q.State(1), QueueState::Waiting);
        QVERIFY(QFileInfo::exists(q.queue->Item(0).partialPath));
        QCOMPARE(q.KeptSources(), (QStringList{"a.mp4:running", "b.mp4:waiting"}));

        q.TypeInWindow("modulesAcrossEdit", "5");
        QCOMPARE(q.h.dialog->Snapshot().modulesAcross, 5u);
        QVERIFY(q.h.Find<QWidget>("convertButton")->isEnabled());

        q.Select({0});
        q.Click("stopButton");
        held->release(2);
        QTRY_COMPARE_WITH_TIMEOUT(q.State(0), QueueState::Stopped, kRunMs);
        QTRY_COMPARE_WITH_TIMEOUT(q.State(1), QueueState::Done, kRunMs);
        QTRY_VERIFY_WITH_TIMEOUT(!q.queue->Busy(), kRunMs);
        QVERIFY(!QFileInfo::exists(q.Out("a.qma")));
        QVERIFY(QFileInfo(q.Out("b.qma")).size() > 0);
        QCOMPARE(q.queue->Item(1).sizeBytes, QFileInfo(q.Out("b.qma")).size());
        QCOMPARE(QueueModel::StateText(q.queue->Item(1)),
                 QStringLiteral("완료 (%1 KB)").arg((q.queue->Item(1).sizeBytes + 1023) / 1024));
        QVERIFY2(q.queue->LoadOutcome().ok, qPrintable(q.queue->LoadOutcome().detail));
        QCOMPARE(q.KeptSources(), (QStringList{"a.mp4:stopped", "b.mp4:done"}));

        q.queue->SetStageGate({});
        q.Click("retryButton");
        QCOMPARE(q.State(0), QueueState::Waiting);
        q.Click("startButton");
        QTRY_COMPARE_WITH_TIMEOUT(q.State(0), QueueState::Done, kRunMs);
        QVERIFY(QFileInfo(q.Out("a.qma")).size() > 0);

        QUrl opened;
        q.Window().SetFolderOpener([&opened](const QUrl& folder) {
            opened = folder;
            return true;
        });
        q.Select({0});
        q.Click("openFolderButton");
        QCOMPARE(QDir(opened.toLocalFile()).canonicalPath(), QDir(q.out.path()).canonicalPath());

        QTRY_VERIFY_WITH_TIMEOUT(!q.queue->Busy(), kRunMs);
        q.Click("clearDoneButton");
        QCOMPARE(q.queue->Count(), 0);
        QCOMPARE(q.KeptSources(), QStringList());
    }

    // An item whose source went after it was added fails as it starts, its cause shown in its
    // row; the next item runs on.
    void anItemThatCannotRunFailsWithItsCause() {
        QueueHarness q;
        const QString gone = q.Movie(QStringLiteral("gone.mp4"));
        q.AddFiles({gone, q.Movie(QStringLiteral("kept.mp4"))});
        QCOMPARE(q.queue->Count(), 2);
        QVERIFY(QFile::remove(gone));
        q.Click("startButton");
        QTRY_VERIFY_WITH_TIMEOUT(!q.queue->Busy(), kRunMs);
        QCOMPARE(q.State(0), QueueState::Failed);
        QCOMPARE(q.State(1), QueueState::Done);
        const QString shown =
            q.List()->model()->index(0, QueueModel::StateColumn).data().toString();
        QVERIFY2(shown.startsWith(QStringLiteral("실패: ")) && shown.contains(gone) &&
                     shown.contains(QStringLiteral("does not exist")),
                 qPrintable(shown));
        QVERIFY(q.Window().findChild<QPushButton*>(QStringLiteral("retryButton"))->isEnabled());
    }

    // A program that ended while an item ran: the kept file holds it running with its
    // temporary output; the next start puts it first as waiting, its partial output gone, and
    // Start runs it before the item that waited.
    void aCutOffItemRunsAgainFirstAfterARestart() {
        QueueHarness q;
        q.h.Type("modulesAcrossEdit", "2");
        q.h.Type("modulesDownEdit", "1");
        QTest::mouseClick(q.h.Find<QWidget>("qmaRadio"), Qt::LeftButton);
        q.AddFiles({q.Movie(QStringLiteral("a.mp4")), q.Movie(QStringLiteral("b.mp4"))});
        auto held = std::make_shared<QSemaphore>(0);
        HoldWritingFrames(*q.queue, held);
        q.Click("startButton");
        QTRY_VERIFY_WITH_TIMEOUT(!q.queue->Item(0).partialPath.isEmpty(), kRunMs);
        const QString partial = q.queue->Item(0).partialPath;
        QCOMPARE(QFileInfo(partial).absolutePath(), QFileInfo(q.Out("a.qma")).absolutePath());
        // The waiting item moved ahead of the running one meanwhile.
        q.Select({1});
        q.DragSelectedOnto(0);
        QCOMPARE(q.KeptSources(), (QStringList{"b.mp4:waiting", "a.mp4:running"}));
        // What a kill leaves: the file as it stands and the temporary output beside the target.
        QFile kept(q.file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const QByteArray json = kept.readAll();
        kept.close();
        held->release();
        q.h.Close();
        q.queue.reset();
        QFile restore(q.file);
        QVERIFY(restore.open(QIODevice::WriteOnly | QIODevice::Truncate));
        restore.write(json);
        restore.close();
        QFile left(partial);
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write("half a board file");
        left.close();
        QFile::remove(q.Out("a.qma"));

        q.MakeQueue();
        QCOMPARE(q.Sources(), (QStringList{"a.mp4", "b.mp4"}));
        QCOMPARE(q.State(0), QueueState::Waiting);
        QVERIFY(!QFileInfo::exists(partial));
        QCOMPARE(q.KeptSources(), (QStringList{"a.mp4:waiting", "b.mp4:waiting"}));
        q.h.Open().SetQueue(q.queue.get());
        QStringList started;
        QObject::connect(q.queue.get(), &QueueController::ItemChanged, [&](int row) {
            const QString name = QFileInfo(q.queue->Item(row).job.sourcePath).fileName();
            if (q.State(row) == QueueState::Running && !started.contains(name)) {
                started << name;
            }
        });
        q.Click("startButton");
        QTRY_VERIFY_WITH_TIMEOUT(q.State(0) == QueueState::Done && q.State(1) == QueueState::Done,
                                 kRunMs);
        QCOMPARE(started, (QStringList{"a.mp4", "b.mp4"}));
        QVERIFY(QFileInfo(q.Out("a.qma")).size() > 0);
    }

    // A kept file this program cannot read (damaged, or from a newer version) is named with
    // its cause at the start, and is kept aside, not overwritten, once the queue changes.
    void anUnreadableQueueFileIsNamedAndKeptAside() {
        const QByteArray newer = "{\"version\": 99, \"items\": []}";
        QueueHarness q(newer);
        QCOMPARE(q.queue->Count(), 0);
        QCOMPARE(q.h.prompts.Messages().size(), 1);
        const QString text = q.h.prompts.Messages().first().text;
        QVERIFY2(text.contains(QStringLiteral("newer")) &&
                     text.contains(QDir::toNativeSeparators(UnreadableQueuePath(q.file))),
                 qPrintable(text));
        q.AddFiles({q.Movie(QStringLiteral("a.mp4"))});
        QCOMPARE(q.KeptSources(), QStringList{"a.mp4:waiting"});
        QFile aside(UnreadableQueuePath(q.file));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), newer);
    }

    // Every control of the Queue window has a name and a description for assistive tools; a
    // button is named by its caption.
    void queueWindowControlsAreNamedAndDescribed() {
        QueueHarness q;
        QueueWindow& window = q.Window();
        for (QWidget* w : window.findChildren<QWidget*>()) {
            if (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty() ||
                w->objectName().startsWith(QLatin1String("qt_"))) {
                continue;
            }
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
            QVERIFY2(!w->accessibleDescription().isEmpty(), qPrintable(w->objectName()));
            if (auto* button = qobject_cast<QPushButton*>(w)) {
                QCOMPARE(button->accessibleName(), button->text());
            }
        }
    }

    // Closing the window while the queue runs asks, as a running job does; No keeps it open.
    void closingWhileTheQueueRunsAsks() {
        QueueHarness q;
        q.AddFiles({q.Movie(QStringLiteral("a.mp4"))});
        auto held = std::make_shared<QSemaphore>(0);
        q.queue->SetStageGate(
            [held](const QString&, ProgressStage) { held->tryAcquire(1, 30000); });
        q.Click("startButton");
        QTRY_COMPARE_WITH_TIMEOUT(q.State(0), QueueState::Running, kRunMs);
        q.h.prompts.AnswerNextQuestion(false);
        q.h.dialog->reject();
        QCOMPARE(q.h.prompts.Questions().size(), 1);
        QVERIFY(q.h.dialog->isVisible());
        q.h.prompts.AnswerNextQuestion(true);
        q.h.dialog->reject();
        QVERIFY(!q.h.dialog->isVisible());
        held->release(100);
        // The program ends: the item is kept as running.
        q.h.Close();
        q.queue.reset();
        QCOMPARE(q.KeptSources(), QStringList{"a.mp4:running"});
    }

private:
    QTemporaryDir settingsFolder_;
};

QTEST_MAIN(QueueWindowTest)
#include "queuewindow_test.moc"
