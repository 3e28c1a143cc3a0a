// The converter window as a screen reader takes it, over the session's accessibility bus.
#include "dialogharness.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QScopeGuard>

namespace {

// The handler is a plain function pointer, so its lambda cannot capture anything and needs a list
// with static storage to write to.
QList<QPair<QObject*, QAccessible::Event>> events;

QString NameOf(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
}

QString DescriptionOf(QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir settingsFolder_;
    QAccessible::UpdateHandler previous_ = nullptr;

private slots:
    // Runs once before the tests. The settings are redirected first, so that no window opens on
    // the user's own.
    void initTestCase() {
        UseTemporarySettings(settingsFolder_);
        // The bridge turns active once it has found the bus.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
        // Installing a handler returns the one it replaces, which is kept so that cleanupTestCase
        // can put it back.
        previous_ = QAccessible::installUpdateHandler(
            [](QAccessibleEvent* event) { events << qMakePair(event->object(), event->type()); });
    }
    void cleanupTestCase() { QAccessible::installUpdateHandler(previous_); }

    // What a screen reader is told: a button by its caption, with the explanation as its
    // description; a field by its caption, its label linked; a label that shows a value by
    // that value, and a change of the status line announced.
    void assistiveToolsHearTheCaptionsAndTheValuesShown() {
        QAccessible::setActive(true);
        // This list hides the one at file scope, so the test sees just the events its own handler
        // records.
        static QList<QPair<QObject*, QAccessible::Event>> events;
        events.clear();
        const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(
            [](QAccessibleEvent* event) { events << qMakePair(event->object(), event->type()); });
        // A failing QCOMPARE returns from the function at once, so the old handler is restored by
        // a guard. The harness is declared later and therefore destroyed first, while this handler
        // is still installed.
        const auto restore =
            qScopeGuard([previous] { QAccessible::installUpdateHandler(previous); });
        DialogHarness h;
        CConvertDlg& dialog = h.Open();
        h.Load(h.MakeMovie());
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            // Buttons without a caption have no text to compare with and are skipped. For the
            // others the '&' that marks the shortcut letter must not be part of the spoken name.
            if (!button->text().isEmpty()) {
                QCOMPARE(NameOf(button), QString(button->text()).remove(u'&'));
            }
        }
        QCOMPARE(NameOf(h.Find<QWidget>("fileButton")), QStringLiteral("파일"));
        QCOMPARE(
            DescriptionOf(h.Find<QWidget>("fileButton")),
            QStringLiteral("영상, 애니메이션 GIF 또는 그림을 불러옵니다. 오른쪽 버튼: 최근 소스"));
        for (const char* label :
             {"infoText", "statusText", "boardWidthText", "boardHeightText", "sourcePathText"}) {
            QCOMPARE(NameOf(h.Find<QLabel>(label)), h.Find<QLabel>(label)->text());
        }
        QCOMPARE(NameOf(h.Find<QLabel>("infoText")),
                 QStringLiteral("소스 W:640,H:360 x 0.5 샘플 W:320,H:180"));
        QCOMPARE(NameOf(h.Find<QWidget>("modulesAcrossEdit")), QStringLiteral("가로 모듈 수"));
        QCOMPARE(DescriptionOf(h.Find<QWidget>("modulesAcrossEdit")),
                 QStringLiteral("전광판의 가로 모듈 수 (1에서 1024)"));
        // Each relation pairs an interface with the kind of relation. Exactly one label may point
        // at the field, and it must be the one shown beside it.
        const auto labels = QAccessible::queryAccessibleInterface(h.Find<QWidget>("cropWEdit"))
                                ->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels[0].first->object(), h.Find<QLabel>("cropWLabel"));

        // Opening the window and loading the movie may already have raised events. Clearing them
        // here means a NameChanged found below comes from the steps that follow.
        events.clear();
        // The answer is queued before the clicks because the file dialog is answered while a click
        // is still being handled.
        h.prompts.AnswerNextFileDialog(h.folder.filePath("told.qma"));
        QTest::mouseClick(h.Find<QWidget>("qmaRadio"), Qt::LeftButton);
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        // The status is read without waiting, so the conversion has to be finished when the click
        // returns.
        QVERIFY(h.Find<QLabel>("statusText")->text().startsWith(QStringLiteral("완료: ")));
        QVERIFY(events.contains(qMakePair(static_cast<QObject*>(h.Find<QLabel>("statusText")),
                                          QAccessible::NameChanged)));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
