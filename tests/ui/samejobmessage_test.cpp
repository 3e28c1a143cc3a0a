// The main dialog and clipvane-cli refuse the same bad job with the same message: both call
// CheckJob before anything runs. The dialog shows the refusal's string-table entry, the console
// prints its detail.
#include "dialogharness.h"

#include "engine/board/formattable.h"
#include "engine/board/jobcheck.h"
#include "texts/stringtable.h"

#include <QProcess>

#include <functional>

namespace {

// One refusal seen from both sides: spoil puts the fault into a job the dialog holds, and
// cliOptions spells the same fault for the console. The two must stay in step, because the detail
// CheckJob gives for the dialog's job is then searched for in the console's error text.
struct BadJob {
    const char* name;
    bool still;
    BoardFormat format;
    std::function<void(ConvertParams&)> spoil;
    QStringList cliOptions;
    // What CheckJob must return for the row; its string-table text is compared with the dialog's
    // box only where fieldMessage is null.
    MessageId message;
    const char* mentions; // in the detail
    // The dialog names a field that holds a bad value, with its range, instead of the entry.
    const char* fieldMessage = nullptr;
};

// A row that leaves out its last value gets a null fieldMessage, which suits faults that the
// dialog answers with the entry's text, such as a crop too wide or too many modules.
const BadJob kBadJobs[] = {
    {"0 modules down",
     false,
     BoardFormat::Qmb2,
     [](ConvertParams& p) { p.modulesDown = 0; },
     {"--modules", "8x0"},
     MessageId::ConversionFailed,
     "modules down must be 1 to 1024 (got 0)",
     "세로 모듈 수: 1에서 1024 사이의 정수를 입력하십시오."},
    {"1025 modules across",
     false,
     BoardFormat::Qmb2,
     [](ConvertParams& p) { p.modulesAcross = 1025; },
     {"--modules", "1025x4"},
     MessageId::ConversionFailed,
     "modules across must be 1 to 1024 (got 1025)",
     "가로 모듈 수: 1에서 1024 사이의 정수를 입력하십시오."},
    {"module width 0",
     false,
     BoardFormat::Qmb2,
     [](ConvertParams& p) { p.moduleWidth = 0; },
     {"--module-size", "0x16"},
     MessageId::ConversionFailed,
     "module width must be 1 to 64",
     "모듈 가로 픽셀 수: 1에서 64 사이의 정수를 입력하십시오."},
    {"module height 65",
     false,
     BoardFormat::Qmb2,
     [](ConvertParams& p) { p.moduleHeight = 65; },
     {"--module-size", "16x65"},
     MessageId::ConversionFailed,
     "module height must be 1 to 64",
     "모듈 세로 픽셀 수: 1에서 64 사이의 정수를 입력하십시오."},
    {"fps 0",
     false,
     BoardFormat::Qmb2,
     [](ConvertParams& p) { p.fps = 0; },
     {"--fps", "0"},
     MessageId::ConversionFailed,
     "frame rate must be 1 to 120"},
    {"filter 101",
     true,
     BoardFormat::Qia,
     [](ConvertParams& p) {
         p.filter = {true, 101};
     },
     {"--filter", "101"},
     MessageId::ConversionFailed,
     "filter level must be 0 to 100 (got 101)",
     "필터 밝기: 0에서 100 사이의 정수를 입력하십시오."},
    {"crop outside the preview",
     false,
     BoardFormat::Qmb2,
     [](ConvertParams& p) {
         // One pixel too wide for the 320 x 180 preview; the height fits exactly, so the width
         // alone is at fault.
         p.crop = {0, 0, 321, 180};
     },
     {"--crop", "0,0,321,180"},
     MessageId::ConversionFailed,
     "does not fit the preview of 320 x 180"},
    {"129 modules for QMA",
     false,
     BoardFormat::Qma,
     [](ConvertParams& p) {
         // 43 x 3 = 129, one more than the 128 the detail allows.
         p.modulesAcross = 43;
         p.modulesDown = 3;
     },
     {"--modules", "43x3"},
     MessageId::ModuleLimit,
     "at most 128 modules"},
    {"board 65536 pixels wide",
     false,
     BoardFormat::Qmb2,
     [](ConvertParams& p) {
         // 1024 x 64 = 65536, one over 65535, while each number alone is within its own range. The
         // module height stays as the snapshot has it, and the detail expects it to be 16.
         p.modulesAcross = 1024;
         p.modulesDown = 1;
         p.moduleWidth = 64;
     },
     {"--modules", "1024x1", "--module-size", "64x16"},
     MessageId::ConversionFailed,
     "65536 x 16 pixels is larger than the 65535"},
};

struct CliRun {
    // Stays -1 when the tool does not start, runs out of time or crashes, so the test's check for
    // 1 or 2 fails.
    int exitCode = -1;
    QString err;
};

CliRun RunCli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(CLIPVANE_BIN_DIR "/clipvane-cli"), args);
    CliRun r;
    // The exit status is tested first because a crashed process has no meaningful exit code. After
    // a timeout the QProcess destructor kills the tool as this function returns.
    if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit) {
        r.exitCode = p.exitCode();
    }
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

class SameJobMessageTest : public QObject {
    Q_OBJECT

private:
    // A member, not a local of initTestCase: a QTemporaryDir deletes its folder when it is
    // destroyed, and the settings are needed through all the rows.
    QTemporaryDir settingsFolder_;
    DialogHarness sources_; // only for its folder and the media made there
    QString movie_;
    QString still_;

private slots:
    void initTestCase() {
        UseTemporarySettings(settingsFolder_);
        movie_ = sources_.MakeMovie(); // 640 x 360: a preview of 320 x 180
        still_ = sources_.MakeStill();
    }
    // QtTest calls this before each data row, so settings stored by one row do not reach the next.
    void init() { OpenClipvaneSettings()->clear(); }

    void dialogAndConsoleRefuseABadJobWithTheSameMessage_data() {
        // Rows travel as an index into kBadJobs, so BadJob itself need not be a type the test data
        // table can hold.
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kBadJobs)); ++i) {
            QTest::newRow(kBadJobs[i].name) << i;
        }
    }
    // CheckJob's outcome for the dialog's own snapshot is the reference: the row's expectations
    // are checked against it, then the dialog's message and the console's text are compared with
    // the row and that outcome.
    void dialogAndConsoleRefuseABadJobWithTheSameMessage() {
        QFETCH(int, row);
        const BadJob& c = kBadJobs[row];
        const QString source = c.still ? still_ : movie_;
        // The folder is shared by the rows, so a file left here by one row would also fail a later
        // row with the same extension.
        const QString output = sources_.folder.filePath(QStringLiteral("out") +
                                                        QLatin1String(InfoOf(c.format).extension));

        DialogHarness h;
        h.Open();
        h.Load(source);
        QVERIFY(h.prompts.Messages().isEmpty());
        // Taken after the load, so everything but the format and the spoiled values is what the
        // dialog set for this source.
        ConvertParams job = h.dialog->Snapshot();
        job.format = c.format;
        c.spoil(job);
        h.dialog->SetJob(job);
        // Emptied so that the count of one below covers the click on Convert alone.
        h.prompts.Clear();
        QTest::mouseClick(h.Find<QWidget>("convertButton"), Qt::LeftButton);

        // The one check, on the job the dialog holds.
        const Outcome checked = CheckJob(h.dialog->Snapshot(), h.media);
        QVERIFY(!checked);
        QCOMPARE(checked.messageId, c.message);
        QVERIFY2(checked.detail.contains(QLatin1String(c.mentions)), qPrintable(checked.detail));

        // The dialog: the entry's text in an error box, or the field and its range, before the
        // Save dialog.
        QCOMPARE(h.prompts.Messages().size(), 1);
        if (c.fieldMessage) {
            QCOMPARE(h.prompts.Messages()[0].text, QString::fromUtf8(c.fieldMessage));
        } else {
            QCOMPARE(h.prompts.Messages()[0].text, StringText(c.message));
            QCOMPARE(h.prompts.Messages()[0].caption, QStringLiteral("Clipvane Error"));
        }
        // No file was asked for, so the refusal came before the Save dialog.
        QVERIFY(h.prompts.FileAsks().isEmpty());

        // The console: the same detail, and no output.
        const CliRun cli = RunCli(QStringList{"convert", source, output} + c.cliOptions);
        // Either failure code will do; 0 and the -1 from RunCli do not.
        QVERIFY2(cli.exitCode == 1 || cli.exitCode == 2, qPrintable(cli.err));
        // Looks for the detail inside the error text, as the console may print more around it.
        QVERIFY2(cli.err.contains(checked.detail),
                 qPrintable(cli.err + QStringLiteral(" lacks ") + checked.detail));
        QVERIFY(!QFileInfo::exists(output));
    }
};

QTEST_MAIN(SameJobMessageTest)
#include "samejobmessage_test.moc"
