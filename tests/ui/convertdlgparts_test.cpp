// The converter window's board rate, Save name check, Keep board shape and result notes, driven
// at a person's pace.
#include "dialogharness.h"

#include "texts/settings.h"
#include "texts/stringtable.h"
#include "ui/croppreviewwnd.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

#include <cmath>

namespace {

// Typed with a pause between keys, as the operator types while the preview plays, then Enter.
void TypeSlowly(DialogHarness& h, const char* edit, const QString& text) {
    QLineEdit* e = h.Find<QLineEdit>(edit);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text, Qt::NoModifier, 150);
    QTest::keyClick(e, Qt::Key_Return);
}

QSize CropFields(const DialogHarness& h) {
    return {h.Text("cropWEdit").toInt(), h.Text("cropHEdit").toInt()};
}

// Whether `crop` has the board's aspect within a pixel, measured on either side.
bool HasBoardShape(QSize crop, QSize board) {
    const double height = double(crop.width()) * board.height() / board.width();
    const double width = double(crop.height()) * board.width() / board.height();
    return std::abs(height - crop.height()) <= 1.0 || std::abs(width - crop.width()) <= 1.0;
}

QSize Board(const DialogHarness& h) {
    return {h.Find<QLabel>("boardWidthText")->text().toInt(),
            h.Find<QLabel>("boardHeightText")->text().toInt()};
}

} // namespace

class ConvertDlgPartsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseTemporarySettings(settingsFolder_); }
    void init() { OpenClipvaneSettings()->clear(); }

    // --- the board's rate beside its size ---

    void boardRateFollowsTheFields_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("across");
        QTest::addColumn<QString>("rate");
        QTest::newRow("small .qma") << "qmaRadio"
                                    << "8"
                                    << "";
        QTest::newRow("every 2nd") << "qmaRadio"
                                   << "32"
                                   << "보드는 2번째 프레임마다 재생합니다: 15 fps";
        QTest::newRow("every 3rd, .qmd") << "qmdRadio"
                                         << "64"
                                         << "보드는 3번째 프레임마다 재생합니다: 10 fps";
        QTest::newRow(".qmb plays every frame") << "qmbRadio"
                                                << "64"
                                                << "";
    }
    void boardRateFollowsTheFields() {
        QFETCH(QString, format);
        QFETCH(QString, across);
        QFETCH(QString, rate);
        DialogHarness h;
        h.Open();
        QTest::mouseClick(h.Find<QRadioButton>(qPrintable(format)), Qt::LeftButton);
        TypeSlowly(h, "modulesAcrossEdit", across);
        QCOMPARE(h.Find<QLabel>("boardRateText")->text(), rate);
        // The note goes as soon as the board is small again.
        TypeSlowly(h, "modulesAcrossEdit", QStringLiteral("8"));
        QCOMPARE(h.Find<QLabel>("boardRateText")->text(), QString());
    }

    // --- the output name at Save ---

    // A name the board's code page cannot take (CP949 with the Korean texts, CP1252 with the
    // English ones) is warned of, and the Save dialog comes again with a name it can read; a name
    // it takes is not questioned.
    void outputNameTheBoardCannotReadIsWarned_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<bool>("still");
        QTest::newRow("Thai in CP949")
            << kLanguageKorean << QStringLiteral("clip\u0E01\u0E02.qmb") << "clip__.qmb"
            << "CP949" << false;
        QTest::newRow("Korean in CP1252")
            << kLanguageEnglish << QStringLiteral("영상a.qmb") << "__a.qmb"
            << "CP1252" << false;
        QTest::newRow("Korean in CP949") << kLanguageKorean << QStringLiteral("영상a.qmb") << ""
                                         << "" << false;
        QTest::newRow("accents in CP1252")
            << kLanguageEnglish << QStringLiteral("caf\u00E9.qmb") << ""
            << "" << false;
        // A still never goes on the stick: its name is the operator's own.
        QTest::newRow("a still in CP949")
            << kLanguageKorean << QStringLiteral("clip\u0E01.qia") << ""
            << "" << true;
    }
    void outputNameTheBoardCannotReadIsWarned() {
        QFETCH(int, language);
        QFETCH(QString, name);
        QFETCH(QString, offered);
        QFETCH(QString, codePage);
        QFETCH(bool, still);
        OpenClipvaneSettings()->setValue("Language/language", language);
        DialogHarness h;
        const QString source = still ? h.MakeStill() : h.MakeMovie();
        h.Open();
        h.Load(source);
        QTRY_VERIFY(!h.dialog->Busy());
        const QString chosen = h.folder.filePath(name);
        h.prompts.AnswerNextFileDialog(chosen);
        h.prompts.AnswerNextQuestion(true);
        h.prompts.AnswerNextFileDialog(QString()); // cancels a second dialog
        const QString extension = still ? QStringLiteral(".qia") : QStringLiteral(".qma");
        if (!still) {
            QTest::mouseClick(h.Find<QRadioButton>("qmaRadio"), Qt::LeftButton);
        }
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QTRY_VERIFY(!h.dialog->Busy());
        QVERIFY2(h.prompts.Messages().isEmpty(), qPrintable(h.prompts.Messages().value(0).text));
        if (offered.isEmpty()) {
            QVERIFY(h.prompts.Questions().isEmpty());
            QCOMPARE(h.prompts.FileAsks().size(), 2); // Open, Save
            QVERIFY(QFileInfo(h.folder.filePath(QFileInfo(name).completeBaseName() + extension))
                        .isFile());
            return;
        }
        QCOMPARE(h.prompts.Questions().size(), 1);
        const QString question = h.prompts.Questions()[0].text;
        QVERIFY2(question.contains(QFileInfo(name).completeBaseName() + ".qma") &&
                     question.contains(QFileInfo(offered).completeBaseName() + ".qma") &&
                     question.contains(codePage),
                 qPrintable(question));
        QCOMPARE(h.prompts.FileAsks().size(), 3); // Open, Save, Save again
        const FileRequest again = h.prompts.FileAsks()[2].request;
        QCOMPARE(again.fileName, QFileInfo(offered).completeBaseName() + ".qma");
        QCOMPARE(QDir(again.folder), QDir(h.folder.path()));
        // Cancelled: nothing written.
        QCOMPARE(QDir(h.folder.path()).entryList({"*.qma", "*.qmb"}), QStringList());
    }

    // A folder that takes no new file (here one gone since the Save dialog showed it; a
    // read-only one refuses nothing to root) is refused with its own message, and the window is
    // idle again with nothing written.
    void outputFolderThatTakesNoFileIsRefused() {
        DialogHarness h;
        const QString movie = h.MakeMovie();
        h.Open();
        h.Load(movie);
        QTRY_VERIFY(!h.dialog->Busy());
        h.prompts.AnswerNextFileDialog(h.folder.filePath(QStringLiteral("missing/out.qmb")));
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QTRY_VERIFY(!h.dialog->Busy());
        QCOMPARE(h.prompts.Messages().size(), 1);
        QCOMPARE(h.prompts.Messages()[0].text, StringText(MessageId::OutputFolderNotWritable));
        QCOMPARE(h.Find<QLabel>("statusText")->text(), QStringLiteral("Ready"));
        QVERIFY(!QFileInfo::exists(h.folder.filePath(QStringLiteral("missing"))));
    }

    // --- Keep board shape ---

    // On: switching, typing, drawing and moving keep the board's aspect (2:1 for 8 × 4 modules
    // of 16 pixels); the choice is remembered in a section of its own, and a source loaded with
    // it on gets a crop of the board's shape.
    void keepBoardShapeHoldsTheCropToTheBoard() {
        {
            DialogHarness h;
            const QString movie = h.MakeMovie();
            h.Open();
            h.Load(movie);
            QTRY_VERIFY(!h.dialog->Busy());
            auto* keep = h.Find<QCheckBox>("keepShapeCheck");
            QVERIFY(!keep->isChecked());
            QCOMPARE(CropFields(h), QSize(320, 180));
            QTest::mouseClick(keep, Qt::LeftButton);
            QVERIFY(keep->isChecked());
            QTRY_COMPARE(CropFields(h), QSize(320, 160));

            TypeSlowly(h, "cropWEdit", QStringLiteral("101"));
            QTRY_COMPARE(CropFields(h), QSize(101, 51));
            TypeSlowly(h, "cropHEdit", QStringLiteral("70"));
            QTRY_COMPARE(CropFields(h), QSize(140, 70));
            // Past the preview's bottom: both sides shrink to stay inside it.
            TypeSlowly(h, "cropYEdit", QStringLiteral("150"));
            QTRY_COMPARE(CropFields(h), QSize(60, 30));

            // A board of 4 × 4 modules is square: the crop follows.
            TypeSlowly(h, "modulesAcrossEdit", QStringLiteral("4"));
            QTRY_VERIFY(CropFields(h).width() == CropFields(h).height());

            auto* preview = h.Find<CCropPreviewWnd>("preview");
            const QPoint origin = preview->contentsRect().topLeft() +
                                  QPoint(preview->PictureRect().left, preview->PictureRect().top);
            // Drawn: a band of 150 × 40 becomes square.
            QTest::mousePress(preview, Qt::LeftButton, {}, origin + QPoint(20, 10));
            QTest::mouseMove(preview, origin + QPoint(90, 30));
            QTest::mouseMove(preview, origin + QPoint(170, 50));
            QTest::mouseRelease(preview, Qt::LeftButton, {}, origin + QPoint(170, 50));
            QTRY_COMPARE(h.Text("cropXEdit"), QStringLiteral("20"));
            QTRY_VERIFY2(HasBoardShape(CropFields(h), Board(h)),
                         qPrintable(QStringLiteral("%1 x %2")
                                        .arg(CropFields(h).width())
                                        .arg(CropFields(h).height())));
            const QSize drawn = CropFields(h);
            QVERIFY(drawn.width() >= 140);
            // Moved past the right edge: it stops there with its shape.
            const QPoint inside = origin + QPoint(40, 30);
            QTest::mousePress(preview, Qt::LeftButton, {}, inside);
            QTest::mouseMove(preview, inside + QPoint(100, 0));
            QTest::mouseMove(preview, inside + QPoint(300, 0));
            QTest::mouseRelease(preview, Qt::LeftButton, {}, inside + QPoint(300, 0));
            QTRY_VERIFY(h.Text("cropXEdit").toInt() > 20);
            QVERIFY(HasBoardShape(CropFields(h), Board(h)));
            QVERIFY(h.Text("cropXEdit").toInt() + CropFields(h).width() <= 320);
            h.Close();
        }
        QCOMPARE(OpenClipvaneSettings()->value("Crop/KeepBoardShape").toBool(), true);
        DialogHarness again;
        const QString movie = again.MakeMovie();
        again.Open();
        QVERIFY(again.Find<QCheckBox>("keepShapeCheck")->isChecked());
        // A new source's crop is the largest part of the board's shape (4 x 4 modules: square).
        again.Load(movie);
        QTRY_VERIFY(!again.dialog->Busy());
        QCOMPARE(CropFields(again), QSize(180, 180));
    }

    // Off (the default): the sides are the operator's own.
    void withoutKeepBoardShapeTheSidesAreFree() {
        DialogHarness h;
        const QString movie = h.MakeMovie();
        h.Open();
        h.Load(movie);
        QTRY_VERIFY(!h.dialog->Busy());
        TypeSlowly(h, "cropWEdit", QStringLiteral("101"));
        QTRY_COMPARE(CropFields(h), QSize(101, 180));
        auto* preview = h.Find<CCropPreviewWnd>("preview");
        const QPoint origin = preview->contentsRect().topLeft() +
                              QPoint(preview->PictureRect().left, preview->PictureRect().top);
        QTest::mousePress(preview, Qt::LeftButton, {}, origin + QPoint(150, 10));
        QTest::mouseMove(preview, origin + QPoint(200, 30));
        QTest::mouseMove(preview, origin + QPoint(300, 50));
        QTest::mouseRelease(preview, Qt::LeftButton, {}, origin + QPoint(300, 50));
        QTRY_COMPARE(CropFields(h), QSize(150, 40));
        h.Close();
        QCOMPARE(OpenClipvaneSettings()->value("Crop/KeepBoardShape").toBool(), false);
    }

    // --- small things ---

    // The source group's title follows every load: a movie after a still is a movie again.
    void sourceLabelFollowsEveryLoad() {
        DialogHarness h;
        const QString movie = h.MakeMovie();
        const QString still = h.MakeStill();
        h.Open();
        auto* group = h.Find<QGroupBox>("sourceGroup");
        for (const auto& [source, title] : {std::pair{still, QStringLiteral("소스 그림")},
                                            std::pair{movie, QStringLiteral("소스 영상 파일")},
                                            std::pair{still, QStringLiteral("소스 그림")}}) {
            h.Load(source);
            QTRY_VERIFY(!h.dialog->Busy());
            QCOMPARE(group->title(), title);
        }
    }

    void frameRateListOffers25() {
        DialogHarness h;
        h.Open();
        auto* combo = h.Find<QComboBox>("fpsCombo");
        QVERIFY(combo->findText(QStringLiteral("25")) >= 0);
        combo->setFocus();
        combo->setCurrentIndex(0);
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("25"));
        h.Close();
        QCOMPARE(OpenClipvaneSettings()->value("GLBSET/FPS").toInt(), 25);
    }

    // A NAME.bmp that is no thumbnail is kept, and the result line says why there is none; an
    // Open folder that cannot open says so.
    void resultLineNamesAMissingThumbnailAndAFolderThatCannotOpen() {
        DialogHarness h;
        const QString still = h.MakeStill();
        const QString menu = h.folder.filePath(QStringLiteral("out.bmp"));
        {
            QFile f(menu);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        }
        h.Open();
        h.Load(still);
        QTRY_VERIFY(!h.dialog->Busy());
        h.prompts.AnswerNextFileDialog(h.folder.filePath(QStringLiteral("out.qia")));
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QTRY_VERIFY(!h.dialog->Busy());
        QVERIFY2(h.prompts.Messages().isEmpty(), qPrintable(h.prompts.Messages().value(0).text));
        auto* status = h.Find<QLabel>("statusText");
        QVERIFY2(status->text().contains(QStringLiteral("썸네일 없음: ")) &&
                     status->text().contains(QStringLiteral("not a thumbnail")),
                 qPrintable(status->text()));
        QFile kept(menu);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("not a picture"));

        // No file manager here (the offscreen platform opens nothing).
        emit status->linkActivated(QUrl::fromLocalFile(h.folder.path()).toString());
        QCOMPARE(h.prompts.Messages().size(), 1);
        QVERIFY2(
            h.prompts.Messages()[0].text.startsWith(QStringLiteral("폴더를 열 수 없습니다: ")) &&
                h.prompts.Messages()[0].text.contains(h.folder.path()),
            qPrintable(h.prompts.Messages()[0].text));
    }

    // Every button the window shows can be seen and clicked: none lies over another, before a
    // job and after one, when "Board view" has appeared below "Preview on board".
    void noShownButtonLiesOverAnother() {
        DialogHarness h;
        h.Open();
        const auto overlapping = [&h] {
            QStringList pairs;
            const QList<QAbstractButton*> buttons = h.dialog->findChildren<QAbstractButton*>();
            const auto place = [&h](const QWidget* w) {
                return QRect(w->mapTo(h.dialog.get(), QPoint(0, 0)), w->size());
            };
            for (qsizetype i = 0; i < buttons.size(); ++i) {
                for (qsizetype j = i + 1; j < buttons.size(); ++j) {
                    if (buttons[i]->isVisible() && buttons[j]->isVisible() &&
                        place(buttons[i]).intersects(place(buttons[j]))) {
                        pairs << buttons[i]->objectName() + u'/' + buttons[j]->objectName();
                    }
                }
            }
            return pairs;
        };
        QCOMPARE(overlapping(), QStringList());
        h.Load(h.MakeStill());
        QTRY_VERIFY(!h.dialog->Busy());
        h.prompts.AnswerNextFileDialog(h.folder.filePath(QStringLiteral("out.qia")));
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);
        QTRY_VERIFY(!h.dialog->Busy());
        QVERIFY(h.Find<QPushButton>("boardViewButton")->isVisible());
        QCOMPARE(overlapping(), QStringList());
    }

private:
    QTemporaryDir settingsFolder_;
};

QTEST_MAIN(ConvertDlgPartsTest)
#include "convertdlgparts_test.moc"
