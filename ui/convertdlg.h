#pragma once

#include "engine/base/progress.h"
#include "engine/base/toolpaths.h"
#include "engine/board/convertparams.h"
#include "engine/media/mediainfo.h"
#include "ui/convertform.h"
#include "ui/convertjobcontroller.h"
#include "ui/progresscreep.h"
#include "ui/statusline.h"

#include <QButtonGroup>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

namespace Ui {
class CConvertDlg;
}
class BoardChooser;
class BoardViewLauncher;
class QueueController;
class QueueWindow;
class CCropPreviewWnd;
class FieldBinding;
class SourcePreview;
class Prompts;
class QLineEdit;
class QPushButton;

// The main window: the view over the job's form (ConvertForm) and its jobs
// (ConvertJobController). It lays out and describes the controls, wires them, shows the values,
// the preview animation, the progress and the result line; the form holds the values, the
// controller runs the loads and conversions.
class CConvertDlg final : public QDialog, public ProgressSink, private ConvertJobView {
    Q_OBJECT
public:
    // Opens the USB writer; `lastConverted` is the file the last conversion wrote (empty: none).
    using UsbWriterOpener = std::function<void(Prompts& prompts, const QString& lastConverted)>;

    // Loads the settings and comes up idle with no source. `languageChoice` is the language in
    // force; the Language menu stores a new one and ends the dialog with -1.
    CConvertDlg(const ToolPaths& paths, MediaInfo& media, int& languageChoice, Prompts& prompts,
                QWidget* parent = nullptr);
    // Stops the preview animation and a running job, and saves the settings.
    ~CConvertDlg() override;

    void SetUsbWriterOpener(UsbWriterOpener opener) { usbWriterOpener_ = std::move(opener); }

    // The queue that "Add to queue" adds to and the Queue window shows (convertdlgqueue.cpp);
    // none: both buttons are off.
    void SetQueue(QueueController* queue);
    // Opens (or raises) the Queue window, as the Queue button does; null without a queue.
    QueueWindow* ShowQueueWindow();

    // Idle (true) or busy (false) layout.
    void EnableJobControls(bool idle);

    // The progress bar's, for the jobs and the tests.
    void StartProgressCreep(int intervalMs) override { creep_->StartProgressCreep(intervalMs); }
    void SetProgress(int position, int ceiling) override { creep_->SetProgress(position, ceiling); }
    void StopProgressCreep() override { creep_->StopProgressCreep(); }
    void SetStage(ProgressStage stage, int percent) override { creep_->SetStage(stage, percent); }

    // The job as the values stand now, without an output path.
    ConvertParams Snapshot() const { return form_.Job(); }
    // Takes every value of `job`, source path and format (of the loaded source's kind) included,
    // and shows them; the loaded source's preview stays. The counterpart of Snapshot.
    void SetJob(const ConvertParams& job);

    // Loads `path` as the new source, as the File button does after its Open dialog, and
    // returns when the load has ended. Ignored while a job or a load runs.
    void LoadSourceFile(const QString& path);
    // A file handed over by a second start (or none): raises the window and loads the file.
    void TakeHandedFile(const QString& path);

    // Opens the Text dialog, as the Text button does; OK makes its text the source. Ignored
    // while a job or a load runs.
    void ChooseText();
    // The text the Text dialog starts with: the last one taken (or stored).
    const TextDesign& LastText() const { return lastText_; }

    // The loaded source; empty when none is.
    const QString& SourcePath() const { return form_.Job().sourcePath; }
    bool Busy() const { return jobs_.Busy(); }
    // Ends a running source load as cancelled; the previous source stays. Nothing without one.
    void CancelLoad();
    bool IsLoading() const { return jobs_.Loading(); }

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
    static QString ProgramName() { return QStringLiteral("Clipvane"); }

    // The window's layout (convertdlglayout.cpp): the buttons made in code, every control
    // placed, the tab order.
    void MakeButtons();
    void PlaceControls();
    void SetTabOrder();
    void ConnectHandlers();
    void Initialise();
    void LoadSettings();
    void SaveSettings();

    // The view of the jobs.
    bool TakeAllFields() override;
    void ShowBusy(bool busy) override;
    void ShowNoSource() override;
    void ShowRefusal(MessageId message) override;
    void ShowFailure(MessageId message, const QString& cause) override;
    QString AskOutput(const FileRequest& request) override;
    bool AskBoardReadableName(const QString& chosen, const QString& offered,
                              const QString& codePage) override;
    ProgressSink& Progress() override { return *this; }
    void ShowLoadStarts() override;
    void ShowLoadBegins(const MediaInfo& media, const QString& folder, int promisedFrames) override;
    void ShowFramesArrived(int available) override;
    void ShowLoaded(bool begun) override;
    void ShowLoadUndone(bool begun) override;
    void ShowLoadRefused(MessageId message) override;
    void ShowConversionStarts() override;
    void ShowConversion(const ConvertParams& params, const ConversionResult& result) override;

    void WriteAllValues();
    void OnCommitted(const FormField& field);
    void OnCropChanged(const QRect& crop);
    void OnFilterChanged();
    // The form's values after a board was chosen: the format choices, the rate and the fields.
    void ShowBoardValues();
    void ShowFormatChoices();
    void OnKeepShape(bool keep);
    // With the board's shape kept, the crop follows a new board size.
    void FollowBoardShape();
    // The crop to the board's shape within `media`'s preview, when the shape is kept.
    void ShapeCropIn(const MediaInfo& media);
    void ShowBoardRate();
    void OpenOutputFolder(const QString& link);

    // The queue (convertdlgqueue.cpp).
    void MakeQueueButtons();
    void OnAddToQueue();
    void ShowQueueRefusals(const QStringList& refused);
    // The board and formats as the fields stand, for the items the Queue window adds.
    std::optional<QueueItem> QueueBoard();
    bool QueueBusy() const;

    void ShowRecentSources(const QPoint& at);
    void TakeText(const TextDesign& design);
    void OnChooseSource();
    void OnConvert();
    void AskToStop(bool thenClose);
    void ClearResult();
    void ShowSourceKind();
    void ChooseLanguage(int languageChoice);

    const ToolPaths& paths_;
    MediaInfo& media_;
    int& languageChoice_;
    Prompts& prompts_;
    std::unique_ptr<Ui::CConvertDlg> ui_;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* textButton_ = nullptr;
    QPushButton* addToQueueButton_ = nullptr;
    QPushButton* queueButton_ = nullptr;
    QueueController* queue_ = nullptr;
    QPointer<QueueWindow> queueWindow_;
    CCropPreviewWnd* preview_ = nullptr;
    QButtonGroup movieFormatButtons_;
    QButtonGroup imageFormatButtons_;
    QButtonGroup qualityButtons_;
    ProgressCreep* creep_ = nullptr;
    SourcePreview* source_ = nullptr;
    FieldBinding* fields_ = nullptr;
    BoardChooser* boards_ = nullptr;
    UsbWriterOpener usbWriterOpener_;
    // The job's values, with the movie and still format choices; its format is the choice of
    // the loaded source's kind (a movie before any source is loaded).
    ConvertForm form_;
    ConvertJobController jobs_;
    std::unique_ptr<BoardViewLauncher> boardView_; // "Preview on board" and "Board view"
    bool closeWhenStopped_ = false;
    QPointer<QWidget> focusBeforeBusy_;
    QStringList recentSources_;
    StatusLine status_;
    int highQuality_ = 0;
    QString lastSourceFolder_;
    QString lastConvertedFile_;
    TextDesign lastText_;
    QString textInfo_; // the information line while a text is the source
};
