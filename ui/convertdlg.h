#pragma once

#include "engine/base/progress.h"
#include "engine/base/stoptoken.h"
#include "engine/base/toolpaths.h"
#include "engine/board/convertparams.h"
#include "engine/media/loadwatcher.h"
#include "engine/media/mediainfo.h"

#include <QButtonGroup>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

namespace Ui {
class CConvertDlg;
}
class BoardViewLauncher;
class CCropPreviewWnd;
class Prompts;
class QLineEdit;
class QPushButton;
class QMenu;

// The main window: the board geometry, frame rate, crop and output format of the job, the source
// loading, the Convert command and the progress bar the long steps move. The values live in one
// ConvertParams and are exchanged with the controls all at once (ReadAllValues /
// WriteAllValues); Convert checks them with CheckJob before anything runs.
class CConvertDlg final : public QDialog, public ProgressSink, private LoadWatcher {
    Q_OBJECT
public:
    // Opens the USB writer; set by the program when it has one.
    // Opens the USB writer; `lastConverted` is the file the last conversion wrote (empty: none).
    using UsbWriterOpener = std::function<void(Prompts& prompts, const QString& lastConverted)>;

    // Loads the settings and comes up idle with no source. `languageChoice` is the language in
    // force; the Language menu stores a new one and ends the dialog with -1.
    CConvertDlg(const ToolPaths& paths, MediaInfo& media, int& languageChoice, Prompts& prompts,
                QWidget* parent = nullptr);
    // Stops the preview animation and saves the settings.
    ~CConvertDlg() override;

    void SetUsbWriterOpener(UsbWriterOpener opener) { usbWriterOpener_ = std::move(opener); }

    // Idle (true) or busy (false) layout.
    void EnableJobControls(bool idle);

    void StartProgressCreep(int intervalMs) override;
    void SetProgress(int position, int ceiling) override;
    void StopProgressCreep() override;
    void SetStage(ProgressStage stage, int percent) override;

    // The job as the values stand now, without an output path.
    ConvertParams Snapshot() const { return job_; }
    // Takes every value of `job`, source path and format (of the loaded source's kind) included,
    // and shows them; the loaded source's preview stays. The counterpart of Snapshot.
    void SetJob(const ConvertParams& job);

    // Loads `path` as the new source, as the File button does after its Open dialog. Ignored
    // while a job or a load runs.
    void LoadSourceFile(const QString& path);
    // A file handed over by a second start (or none): raises the window and loads the file.
    void TakeHandedFile(const QString& path);

    // The loaded source; empty when none is.
    const QString& SourcePath() const { return job_.sourcePath; }
    bool Busy() const { return busy_; }
    // Ends a running source load as cancelled; the previous source stays. Nothing without one.
    void CancelLoad();
    bool IsLoading() const { return loading_; }

    // The exit code of the Language commands: the program restarts in the new language.
    static constexpr int kLanguageChangedResult = -1;

    // A close with the stop question answered yes (a logout, a shutdown, `kill`): a running job
    // or load stops, and the window closes once it has ended; an idle window closes at once.
    void CloseStoppingJob();

public slots:
    // The close box and Escape end here: while a job runs the operator is asked to stop it.
    void reject() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void PlaceControls();
    void ConnectHandlers();
    void Initialise();
    void LoadSettings();
    void SaveSettings();

    void DescribeControls();
    void SetTabOrder();

    // Checks every field as Convert needs them; the first invalid one is reported and focused.
    bool ReadAllValues();
    void WriteAllValues();
    // Takes the field's text over into its value when it passes its check, and updates what
    // depends on it; an invalid field is marked, reported and keeps the focus.
    void CommitField(QLineEdit* edit);
    // `cap`: a commit, where module counts and sizes past their range are capped as the
    // designed dialog does; Convert refuses them instead.
    bool TakeField(QLineEdit* edit, bool report, bool cap);
    void MarkInvalid(QLineEdit* edit, bool invalid);
    // The value a field stands for, as its text.
    QString FieldValueText(const QLineEdit* edit) const;
    void ShowFilterInPreview();

    // The load's progress, while ffmpeg writes the new source's frames into the staging folder.
    void LoadBegins(const MediaInfo& media, const QString& folder, int promisedFrames) override;
    void FramesArrived(int available) override;
    bool CancelRequested() override { return loadCancelRequested_; }
    QString LoadingLine(int available) const;
    void ReportInvalid(QLineEdit* edit, const QString& text);

    // After an edit, already taken within its range, of a value of the board's width
    // (`horizontal`) or height: shows the new side and gives the board size to the preview.
    void OnBoardSideChanged(bool horizontal);
    void OnCropEdited(int which);
    void OnCropChanged(const QRect& crop);
    void OnFpsPicked(int index);
    void OnFilterChanged();
    void ShowRecentSources(const QPoint& at);
    void OnChooseSource();
    // Busy layout, with the focus kept aside, the stop request cleared and the stage unset.
    void BeginBusy();
    // Idle layout, the focus back where the operator was; closes the window when a stop asked
    // for it.
    void EndBusy();
    void AskToStop(bool thenClose);
    void OnCancel();
    // The result line of a written file; `note` (may be empty) follows the size.
    void ShowResult(const QString& outputPath, qint64 outputKb, const QString& note);
    void ClearResult();
    void ShowStatus();
    void OnConvert();
    void OnUsbWriter();
    void OnProgressTick();
    void ResumeCreepIfBelowCeiling();
    void OnPreviewTick();
    void ShowSourceKind();
    void ChooseLanguage(int languageChoice);
    void ShowAbout();

    std::uint32_t BoardWidth() const;
    std::uint32_t BoardHeight() const;
    void GiveBoardSizeToPreview();
    void StartPreviewAnimation();

    const ToolPaths& paths_;
    MediaInfo& media_;
    int& languageChoice_;
    Prompts& prompts_;
    std::unique_ptr<Ui::CConvertDlg> ui_;
    QPushButton* cancelButton_ = nullptr;
    CCropPreviewWnd* preview_ = nullptr;
    QButtonGroup movieFormatButtons_;
    QButtonGroup imageFormatButtons_;
    QButtonGroup qualityButtons_;
    QTimer progressTimer_;
    QTimer previewTimer_;
    UsbWriterOpener usbWriterOpener_;
    std::unique_ptr<BoardViewLauncher> boardView_; // "Preview on board" and "Board view"
    bool writingValues_ = false;
    bool busy_ = false; // a load or a job runs
    // The running load's or job's stop; a new one for each.
    StopSource jobStop_;
    bool closeWhenStopped_ = false;
    bool reporting_ = false; // a field's message is shown
    QPointer<QWidget> focusBeforeBusy_;
    QString stageText_;
    QStringList recentSources_;
    QString resultOutput_; // the last written output while its result line shows
    qint64 resultKb_ = 0;
    QString resultNote_;
    // During a load, where the new frames arrive and how many are complete.
    QString stagingFolder_;
    int arrivedFrames_ = 0;
    // A source load in progress: begun (its frames are on show), to be cancelled, with a
    // Convert waiting for it.
    bool loading_ = false;
    bool loadBegun_ = false;
    bool loadCancelRequested_ = false;
    bool convertPending_ = false;
    int loadingFrameMs_ = 0;
    int promisedFrames_ = 0;
    bool creeping_ = false; // between StartProgressCreep and StopProgressCreep

    // The job's values. Its format is movieFormat_ or stillFormat_, as the loaded source is a
    // movie or a still picture (a movie before any source is loaded).
    ConvertParams job_;
    BoardFormat movieFormat_ = BoardFormat::Qmb2; // the movie format radio buttons
    BoardFormat stillFormat_ = BoardFormat::Qia;  // the still format radio buttons
    int highQuality_ = 0;
    QString statusText_ = QStringLiteral("Ready");
    QString boardHeightText_;
    QString boardWidthText_;
    QString infoText_;
    int progressCeiling_ = 0;
    int previewFrameNumber_ = 0;
    QString lastSourceFolder_;
    QString lastOutputFolder_;
    QString lastConvertedFile_;
};
