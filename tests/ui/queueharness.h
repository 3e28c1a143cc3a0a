// The converter window with a queue kept in a file of its own, for the Queue window's tests.
#pragma once

#include "dialogharness.h"

#include "engine/queue/queuefile.h"
#include "texts/queuesettings.h"
#include "ui/queuecontroller.h"
#include "ui/queuewindow.h"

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

inline constexpr int kRunMs = 60000;

// The converter window with a queue kept in a file of its own, its items written to `out`.
struct QueueHarness {
    DialogHarness h;
    QTemporaryDir out;
    QString file;
    std::unique_ptr<QueueController> queue;

    // `kept`: the queue file as an earlier run left it; none when empty.
    explicit QueueHarness(const QByteArray& kept = {}) {
        file = h.folder.filePath(QStringLiteral("queue.json"));
        if (!kept.isEmpty()) {
            QFile f(file);
            f.open(QIODevice::WriteOnly);
            f.write(kept);
        }
        StoreQueueOutputFolder(*OpenClipvaneSettings(), out.path());
        MakeQueue();
        h.Open().SetQueue(queue.get());
    }
    // The window goes before the queue it shows.
    ~QueueHarness() {
        h.Close();
        queue.reset();
    }
    void MakeQueue() {
        queue = std::make_unique<QueueController>(
            h.paths, file, ItemWorkPlace{h.paths.clipTempFolder, QStringLiteral("job")});
    }
    // The program ends and starts again with the queue file as it stands.
    void Restart() {
        h.Close();
        queue.reset();
        MakeQueue();
        h.Open().SetQueue(queue.get());
    }
    QString Out(const QString& name) const { return out.filePath(name); }

    QueueWindow& Window() { return *h.dialog->ShowQueueWindow(); }
    QTreeView* List() { return Window().findChild<QTreeView*>(QStringLiteral("queueList")); }
    void Click(const char* button) {
        QPushButton* b = Window().findChild<QPushButton*>(QLatin1String(button));
        QVERIFY2(b, button);
        QVERIFY2(b->isEnabled(), button);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Selects the rows as the operator does: a click, then Ctrl+clicks.
    void Select(std::initializer_list<int> rows) {
        QTreeView* list = List();
        bool first = true;
        for (const int row : rows) {
            const QRect cell = list->visualRect(list->model()->index(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton,
                              first ? Qt::NoModifier : Qt::ControlModifier, cell.center());
            first = false;
        }
    }
    // Drags the selected rows onto the upper edge of row `onto`: they move before it.
    void DragSelectedOnto(int onto) {
        QTreeView* list = List();
        std::unique_ptr<QMimeData> data(
            list->model()->mimeData(list->selectionModel()->selectedRows()));
        const QPoint at = list->visualRect(list->model()->index(onto, 0)).topLeft() + QPoint(4, 1);
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
        QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
    }
    QList<int> SelectedRows() {
        QList<int> rows;
        for (const QModelIndex& index : List()->selectionModel()->selectedRows()) {
            rows << index.row();
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Add files... answered with `sources`; returns once every one was checked.
    void AddFiles(const QStringList& sources) {
        h.prompts.AnswerNextFilesDialog(sources);
        bool checked = false;
        const QMetaObject::Connection seen = QObject::connect(
            queue.get(), &QueueController::AddsChecked, [&checked] { checked = true; });
        Click("addFilesButton");
        QTRY_VERIFY_WITH_TIMEOUT(checked, kRunMs);
        QObject::disconnect(seen);
    }
    // Commits `text` into a field of the converter window, as the operator types it there.
    void TypeInWindow(const char* edit, const QString& text) {
        h.dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(h.dialog.get()));
        h.Type(edit, text);
    }
    QString Movie(const QString& name) const {
        return h.MakeMedia(
            name, {"-i", "testsrc2=size=160x90:rate=10", "-t", "1", "-pix_fmt", "yuv420p"});
    }
    QStringList Sources() const {
        QStringList names;
        for (int i = 0; i < queue->Count(); ++i) {
            names << QFileInfo(queue->Item(i).job.sourcePath).fileName();
        }
        return names;
    }
    QStringList KeptSources() const {
        QueueFile kept;
        if (!ReadQueueFile(file, kept)) {
            return {QStringLiteral("unreadable")};
        }
        QStringList names;
        for (const QueueItem& item : kept.items) {
            names << QFileInfo(item.job.sourcePath).fileName() + u':' +
                         QLatin1String(QueueStateName(item.state));
        }
        return names;
    }
    QueueState State(int row) const { return queue->Item(row).state; }
};

// Holds the first item that reaches its frame-writing stage (a .qma's, once its output is
// open) until `held` is released; the others pass.
inline void HoldWritingFrames(QueueController& queue, std::shared_ptr<QSemaphore> held) {
    auto once = std::make_shared<std::atomic<bool>>(true);
    queue.SetStageGate([held = std::move(held), once](const QString&, ProgressStage stage) {
        if (stage == ProgressStage::WritingFrames && once->exchange(false)) {
            held->tryAcquire(1, 30000);
        }
    });
}
