/*
 * Turns what the user does with the controls into changes of form_, then repaints fields, labels,
 * preview and board list from it, mostly through WriteAllValues. Jobs flow the other way: jobs_
 * reports through the ConvertJobView overrides, where ShowBusy switches between the locked and the
 * idle layout, the load calls feed source_, and ShowConversion fills the result line. Closing
 * during a job is deferred: closeWhenStopped_ is set, the job is told to stop, and ShowBusy(false)
 * closes the window. The constructor's order of steps matters, as later ones use what earlier ones
 * made.
 */
#include "ui/convertdlg.h"

#include "ui_convertdlg.h"

#include "engine/board/formattable.h"
#include "engine/job/framestepnote.h"
#include "engine/media/sourceload.h"
#include "texts/dialogsettings.h"
#include "texts/recentsources.h"
#include "texts/settings.h"
#include "texts/stringtable.h"
#include "texts/textsettings.h"
#include "ui/boardchooser.h"
#include "ui/boardviewlauncher.h"
#include "ui/convertdlgdescriptions.h"
#include "ui/croppreviewwnd.h"
#include "ui/fieldbinding.h"
#include "ui/progresscreep.h"
#include "ui/sourcepreview.h"
#include "widgets/dialogfont.h"
#include "widgets/programicon.h"
#include "widgets/prompts.h"

#include <QDesktopServices>
#include <QDir>
#include <QPushButton>
#include <QUrl>

#include <utility>

namespace {

// WriteAllValues rewrites all its labels after any change, so a label whose value did not move is
// left alone here.
void SetTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) {
        label->setText(text);
    }
}

} // namespace

// The dialog keeps references to paths, media and languageChoice, so the caller's objects must
// outlive it. jobs_ can be handed form_ here because form_ is declared before it in the class and
// is therefore already built.
CConvertDlg::CConvertDlg(const ToolPaths& paths, MediaInfo& media, int& languageChoice,
                         Prompts& prompts, QWidget* parent)
    : QDialog(parent), paths_(paths), media_(media), languageChoice_(languageChoice),
      prompts_(prompts), ui_(std::make_unique<Ui::CConvertDlg>()),
      jobs_(paths, media, form_, *this, this) {
    setFont(DialogFont());
    ui_->setupUi(this);
    preview_ = ui_->preview;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Must precede ConnectHandlers, which connects cancelButton_ and textButton_, and the
    // describing step, which looks the made buttons up by object name.
    MakeButtons();
    creep_ = new ProgressCreep(ui_->progressBar, this);
    source_ = new SourcePreview(preview_, paths_, media_, form_, this);
    boards_ = new BoardChooser(this, form_, prompts_);
    PlaceControls();
    // Initialise writes through fields_ and source_ and asks boards_ for the last board, so all
    // three have to exist before it runs.
    fields_ = new FieldBinding(this, form_, prompts_);
    DescribeConvertDlgControls(this);
    SetTabOrder();
    ConnectHandlers();
    Initialise();
    setAcceptDrops(true);
    boardView_ = std::make_unique<BoardViewLauncher>(
        this, ui_->imageFormatGroup, paths_, media_,
        [this]() -> std::optional<ConvertParams> {
            // A field whose text cannot be taken gives nullopt, so the board view never gets a job
            // that is only partly up to date.
            return TakeAllFields() ? std::optional(Snapshot()) : std::nullopt;
        },
        &prompts_);
    // A text as the source is previewed from its own frames.
    boardView_->SetFrames([this] { return jobs_.TextFrames(); });
}

CConvertDlg::~CConvertDlg() {
    // Hiding the window takes the focus from a field, which must not commit it any more.
    for (QLineEdit* edit : findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Removes every connection from this edit to fields_. The search covers direct children
        // only, so a line edit nested inside another control is not touched.
        edit->disconnect(fields_);
    }
    source_->Stop();
    creep_->StopProgressCreep();
    // Reads form_ and jobs_, which are still alive here: members are destroyed after the
    // destructor's body.
    SaveSettings();
}

// --- layout and wiring ---

void CConvertDlg::ConnectHandlers() {
    // A field is taken over when it is committed, never while it is typed.
    connect(fields_, &FieldBinding::committed, this, &CConvertDlg::OnCommitted);
    connect(preview_, &CCropPreviewWnd::cropChanged, this, &CConvertDlg::OnCropChanged);
    // activated comes from the user's choice, not from setCurrentIndex, so filling the combo or
    // showing the form's rate does not pick a rate again.
    connect(ui_->fpsCombo, &QComboBox::activated, this, [this](int index) {
        form_.PickFps(index);
        boards_->ShowChanged();
        ShowBoardRate();
    });
    // idClicked likewise ignores setChecked, so ShowFormatChoices and SetJob can check a button
    // without calling PickFormat. The button ids are BoardFormat values, which makes the cast
    // valid.
    for (QButtonGroup* formats : {&movieFormatButtons_, &imageFormatButtons_}) {
        connect(formats, &QButtonGroup::idClicked, this, [this](int id) {
            form_.PickFormat(static_cast<BoardFormat>(id));
            boards_->ShowChanged();
            ShowBoardRate();
        });
    }
    connect(boards_, &BoardChooser::boardApplied, this, &CConvertDlg::ShowBoardValues);
    // toggled, unlike clicked, also fires when code changes the check, so setChecked in Initialise
    // can run OnKeepShape.
    connect(ui_->keepShapeCheck, &QCheckBox::toggled, this, &CConvertDlg::OnKeepShape);
    connect(&qualityButtons_, &QButtonGroup::idClicked, this,
            [this](int id) { highQuality_ = id; });
    // clicked keeps the setChecked in WriteAllValues from coming back in here as if the user had
    // changed the filter.
    connect(ui_->filterCheck, &QCheckBox::clicked, this, &CConvertDlg::OnFilterChanged);
    connect(ui_->fileButton, &QPushButton::clicked, this, &CConvertDlg::OnChooseSource);
    connect(textButton_, &QPushButton::clicked, this, &CConvertDlg::ChooseText);
    ui_->fileButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->fileButton, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowRecentSources(ui_->fileButton->mapToGlobal(at)); });
    // Stops at once, without the question that Escape and the close box ask through AskToStop.
    connect(cancelButton_, &QPushButton::clicked, &jobs_, &ConvertJobController::Stop);
    connect(ui_->statusText, &QLabel::linkActivated, this, &CConvertDlg::OpenOutputFolder);
    connect(ui_->convertButton, &QPushButton::clicked, this, &CConvertDlg::OnConvert);
    connect(ui_->usbButton, &QPushButton::clicked, this, [this] {
        // Without an opener the button does nothing. lastConvertedFile_ is empty until a
        // conversion has succeeded.
        if (usbWriterOpener_) {
            usbWriterOpener_(prompts_, lastConvertedFile_);
        }
    });
}

void CConvertDlg::Initialise() {
    WriteAllValues();
    setWindowIcon(ProgramIcon());
    LoadSettings();
    ui_->fpsCombo->clear();
    // The choices must be in the combo before ShowFormatChoices selects the form's index among
    // them.
    for (const int fps : ConvertForm::FpsChoices()) {
        ui_->fpsCombo->addItem(QString::number(fps));
    }
    ui_->keepShapeCheck->setChecked(form_.KeepsShape());
    // Set directly as well, because toggled stays silent when the box already had the loaded
    // state.
    preview_->SetKeepShape(form_.KeepsShape());
    boards_->ChooseLastBoard();
    ShowFormatChoices();
    // Hidden but still in use: TakeAllFields reads filterCheck, for example, and WriteAllValues
    // writes it.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->highCompressionRadio, ui_->highQualityRadio, ui_->filterCheck,
             ui_->filterLevelEdit, ui_->imageFormatGroup, ui_->qiaRadio, ui_->qibRadio}) {
        w->hide();
    }
    WriteAllValues();
    ui_->progressBar->hide();
    ui_->progressBar->setTextVisible(true);
    ui_->progressBar->setAlignment(Qt::AlignCenter);
    ui_->statusText->show();
    // With this off the label emits linkActivated instead of opening the link itself, so
    // OpenOutputFolder runs and can report a failure.
    ui_->statusText->setOpenExternalLinks(false);
}

void CConvertDlg::LoadSettings() {
    const auto store = OpenClipvaneSettings();
    const DialogSettings s = LoadDialogSettings(*store);
    // Replaces the whole job, its format included, so the format choices have to be set after it.
    form_.Job() = s.job;
    form_.SetFormatChoices(s.movieFormat, s.stillFormat);
    highQuality_ = s.highQuality;
    lastSourceFolder_ = s.lastSourceFolder;
    jobs_.SetOutputFolder(s.lastOutputFolder);
    recentSources_ = ReadRecentSources(*store);
    lastText_ = ReadTextDesign(*store);
    // No source is loaded yet, so there is no preview size to shape a crop in and both sizes are
    // 0.
    form_.SetKeepShape(ReadKeepBoardShape(*store), 0, 0);
}

void CConvertDlg::SaveSettings() {
    // The values are matched to DialogSettings by position, so their order here must follow its
    // declaration.
    DialogSettings s{form_.Job(),  form_.MovieFormat(), form_.StillFormat(),
                     highQuality_, lastSourceFolder_,   jobs_.OutputFolder()};
    const auto store = OpenClipvaneSettings();
    SaveDialogSettings(*store, s);
    StoreRecentSources(*store, recentSources_);
    StoreKeepBoardShape(*store, form_.KeepsShape());
    // Read back from s after the save, so that a module size the save changed in s reaches the
    // form too.
    form_.Job().moduleWidth = s.job.moduleWidth;
    form_.Job().moduleHeight = s.job.moduleHeight;
}

void CConvertDlg::ShowFormatChoices() {
    ui_->fpsCombo->setCurrentIndex(form_.FpsIndex());
    // The result is not tested for null, so every still format the form can hold needs a button
    // with its id.
    imageFormatButtons_.button(static_cast<int>(form_.StillFormat()))->setChecked(true);
    // QMC1 has no button of its own: then none is checked.
    QAbstractButton* movieButton =
        movieFormatButtons_.button(static_cast<int>(form_.MovieFormat()));
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted for
    // the loop. With QMC1 movieButton is null, no button equals it, and all end up unchecked.
    movieFormatButtons_.setExclusive(false);
    for (QAbstractButton* button : movieFormatButtons_.buttons()) {
        button->setChecked(button == movieButton);
    }
    movieFormatButtons_.setExclusive(true);
}

void CConvertDlg::ShowBoardValues() {
    ShowFormatChoices();
    // Before WriteAllValues, so that the crop fields show the crop fitted to the new board.
    FollowBoardShape();
    WriteAllValues();
    source_->ShowBoardSize();
    source_->ShowFilter();
}

void CConvertDlg::FollowBoardShape() {
    if (form_.KeepsShape()) {
        ShapeCropIn(media_);
        source_->ShowCrop();
    }
}

// Takes the preview size from its argument rather than from media_, because ShowLoadBegins is
// handed the MediaInfo of the source being loaded.
void CConvertDlg::ShapeCropIn(const MediaInfo& media) {
    form_.KeepShape(true, static_cast<std::uint32_t>(media.previewWidth),
                    static_cast<std::uint32_t>(media.previewHeight));
}

// --- the fields ---

// What depends on a committed field: the board size, the filter, the crop in the preview.
void CConvertDlg::OnCommitted(const FormField& field) {
    switch (field.effect) {
    case FieldEffect::BoardWidth:
    case FieldEffect::BoardHeight:
        source_->ShowBoardSize();
        // The new size can move the crop when the shape is kept, so the fields are written after
        // this step.
        FollowBoardShape();
        WriteAllValues();
        break;
    case FieldEffect::Filter:
        OnFilterChanged();
        break;
    default: {
        // Every other effect is handled as a crop edit; the effect tells FitCrop which field was
        // changed. Fitting may alter the values, so fields and preview are refreshed from the form
        // afterwards.
        form_.FitCrop(field.effect, static_cast<std::uint32_t>(media_.previewWidth),
                      static_cast<std::uint32_t>(media_.previewHeight));
        WriteAllValues();
        source_->ShowCrop();
        break;
    }
    }
    boards_->ShowChanged();
}

// On false the filter flag keeps its old value and the caller must not go on with the job. The
// check box is no text field, so TakeAll is followed by reading it here.
bool CConvertDlg::TakeAllFields() {
    if (!fields_->TakeAll()) {
        return false;
    }
    form_.Job().filter.enabled = ui_->filterCheck->isChecked();
    return true;
}

void CConvertDlg::WriteAllValues() {
    // false writes all fields; true, as in OnCropChanged, limits the write to the crop fields.
    fields_->Write(false);
    SetTextIfChanged(ui_->sourcePathText, form_.Job().sourcePath);
    ShowStatusLine(ui_->statusText, status_);
    SetTextIfChanged(ui_->boardWidthText, QString::number(form_.BoardWidth()));
    SetTextIfChanged(ui_->boardHeightText, QString::number(form_.BoardHeight()));
    // A text source has its own information line; for other sources the preview composes it.
    SetTextIfChanged(ui_->infoText, jobs_.Text() ? textInfo_ : source_->InfoLine());
    ui_->filterCheck->setChecked(form_.Job().filter.enabled);
    ShowBoardRate();
}

// A .qma or .qmd board above the frame-step size plays only every n-th frame: said as the
// fields change, before any job.
void CConvertDlg::ShowBoardRate() {
    SetTextIfChanged(ui_->boardRateText,
                     FrameStepNote(form_.Job(), StringText(MessageId::FrameStepNote)));
}

void CConvertDlg::OnKeepShape(bool keep) {
    form_.SetKeepShape(keep, static_cast<std::uint32_t>(media_.previewWidth),
                       static_cast<std::uint32_t>(media_.previewHeight));
    preview_->SetKeepShape(keep);
    // Switching the shape on can change the crop, so fields and preview follow; switching it off
    // leaves the shown crop as it is.
    if (keep) {
        fields_->Write(true);
        source_->ShowCrop();
    }
}

// Every preview frame reports the crop: only a crop that changed is written, and only into the
// crop fields.
void CConvertDlg::OnCropChanged(const QRect& crop) {
    if (form_.TakeReportedCrop(crop)) {
        fields_->Write(true);
    }
}

void CConvertDlg::OnFilterChanged() {
    // The level is taken together with the check box, so the preview is filtered with both as they
    // stand. This runs for a click on the box and for a committed level.
    fields_->Take(ui_->filterLevelEdit, false, true);
    form_.Job().filter.enabled = ui_->filterCheck->isChecked();
    source_->ShowFilter();
    boards_->ShowChanged();
}

void CConvertDlg::SetJob(const ConvertParams& job) {
    form_.SetJob(job);
    QButtonGroup& buttons = form_.Still() ? imageFormatButtons_ : movieFormatButtons_;
    // The button is looked up in the group for the loaded source's kind, after the form took the
    // job. A format without a button gives null and leaves the checks as they were.
    if (QAbstractButton* button = buttons.button(static_cast<int>(job.format))) {
        button->setChecked(true);
    }
    WriteAllValues();
    source_->ShowBoardSize();
    source_->ShowCrop();
    boards_->ShowChanged();
}

// Busy: the only control that acts on the job takes the focus before the others go, so the
// focus passes through no field (which would commit it) and Enter never reaches the USB
// button. Idle: the focus goes back where the operator was, and a close asked for meanwhile
// follows.
void CConvertDlg::ShowBusy(bool busy) {
    if (busy) {
        QWidget* focus = focusWidget();
        // The Cancel button is not remembered, since it is hidden again when the job ends.
        focusBeforeBusy_ = focus && focus != cancelButton_ ? focus : nullptr;
        fields_->SetLocked(true);
        creep_->ClearStage();
        cancelButton_->show();
        cancelButton_->setFocus(Qt::OtherFocusReason);
        EnableJobControls(false);
        return;
    }
    // Comes before the isEnabled test below; otherwise the remembered control would still count as
    // disabled and the focus would fall to the File button.
    EnableJobControls(true);
    fields_->SetLocked(false);
    QWidget* back = focusBeforeBusy_;
    // The pointer turns null if the control was deleted meanwhile. The USB button is passed over
    // even if it had the focus, and without a source the File button is the place to go on from.
    if (!back || !back->isVisible() || !back->isEnabled() || back == ui_->usbButton ||
        form_.Job().sourcePath.isEmpty()) {
        back = ui_->fileButton;
    }
    back->setFocus(Qt::OtherFocusReason);
    cancelButton_->hide();
    // Reads and clears the request in one step, so a later job does not close the window on an old
    // request.
    if (std::exchange(closeWhenStopped_, false)) {
        // Leave the job's handler first, then close as the operator asked.
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
    }
}

// Escape passes false and the window stays open; reject passes true. A second request while the
// job is already stopping is dropped without a question.
void CConvertDlg::AskToStop(bool thenClose) {
    if (!jobs_.Busy() || jobs_.StopRequested()) {
        return;
    }
    if (!prompts_.AskYesNo(this, ProgramName(), tr("변환을 중지할까요?"))) {
        return;
    }
    if (!jobs_.Busy()) {
        // The job ended while the question was shown.
        if (thenClose) {
            QDialog::reject();
        }
        return;
    }
    // Recorded before Stop, so ShowBusy(false) finds it however soon the job ends.
    closeWhenStopped_ = thenClose;
    jobs_.Stop();
}

void CConvertDlg::reject() {
    // The window does not close on this path: AskToStop leaves that to ShowBusy(false), or closes
    // at once if the job ended during the question.
    if (jobs_.Busy()) {
        AskToStop(true);
        return;
    }
    // A running queue stops as the window closes; its cut-off items run first at the next start.
    if (QueueBusy() && !prompts_.AskYesNo(this, ProgramName(), tr("변환을 중지할까요?"))) {
        return;
    }
    QDialog::reject();
}

void CConvertDlg::CloseStoppingJob() {
    if (!jobs_.Busy()) {
        QDialog::reject();
        return;
    }
    closeWhenStopped_ = true;
    jobs_.Stop(); // a load's tools as much as a conversion's
}

// --- source loading and the preview animation ---

void CConvertDlg::ShowLoadStarts() {
    ui_->convertButton->setEnabled(true); // a Convert waits for the load
    source_->LoadStarts();
}

void CConvertDlg::ShowLoadBegins(const MediaInfo& media, const QString& folder,
                                 int promisedFrames) {
    ShapeCropIn(media); // the new source's whole picture, to the board's shape when it is kept
    source_->LoadBegins(media, folder, promisedFrames);
    WriteAllValues();
}

void CConvertDlg::ShowFramesArrived(int available) {
    source_->FramesArrived(available);
    SetTextIfChanged(ui_->infoText, source_->InfoLine());
}

void CConvertDlg::ShowLoaded(bool begun) {
    // When the load had begun, ShowLoadBegins already shaped the crop; doing it again could
    // overwrite a crop changed since.
    if (!begun) {
        ShapeCropIn(media_);
    }
    source_->Loaded(begun);
    ui_->progressBar->setValue(0);
    StopProgressCreep();
    // A new source brings a new crop, whatever the crop fields held.
    for (const FormField& field : ConvertForm::Fields()) {
        if (IsCropEffect(field.effect)) {
            fields_->MarkInvalid(fields_->EditOf(field), false);
        }
    }
    // The result line belonged to the previous source. lastConvertedFile_ is kept, so the USB
    // button still offers that file.
    ClearResult();
    ShowSourceKind();
    recentSources_ = WithRecentSource(recentSources_, form_.Job().sourcePath);
    WriteAllValues();
}

// Unlike ShowLoaded, this leaves the result line and the recent sources alone, because the
// previous source stays.
void CConvertDlg::ShowLoadUndone(bool begun) {
    source_->LoadUndone(begun);
    ui_->progressBar->setValue(0);
    WriteAllValues();
}

void CConvertDlg::ShowLoadRefused(MessageId message) {
    prompts_.ShowMessage(this, ProgramName(), StringText(message), MessageIcon::Exclamation);
}

// --- Convert and the result line ---

void CConvertDlg::OnConvert() {
    jobs_.Convert();
    if (!jobs_.Loading()) {
        jobs_.WaitUntilIdle(); // a Convert during a load runs once the load has ended
    }
}

void CConvertDlg::ShowNoSource() {
    ShowFailure(MessageId::NoSourceLoaded, {});
    // Set once the message has been closed, so that the next key press lands on the button that
    // loads a source.
    ui_->fileButton->setFocus(Qt::OtherFocusReason);
}

void CConvertDlg::ShowRefusal(MessageId message) {
    ShowFailure(message, {});
}

void CConvertDlg::ShowFailure(MessageId message, const QString& cause) {
    const QString text = StringText(message);
    prompts_.ShowMessage(this, QStringLiteral("Clipvane Error"),
                         cause.isEmpty() ? text : text + QStringLiteral("\n\n") + cause,
                         MessageIcon::Error);
}

QString CConvertDlg::AskOutput(const FileRequest& request) {
    return prompts_.AskSaveFileName(this, request);
}

bool CConvertDlg::AskBoardReadableName(const QString& chosen, const QString& offered,
                                       const QString& codePage) {
    // The three-argument arg() replaces all markers in one pass, so a file name that itself
    // contains "%3" is shown unchanged.
    return prompts_.AskYesNo(this, ProgramName(),
                             tr("보드는 코드 페이지 %1에서 이름 \"%2\"을(를) 읽을 수 "
                                "없습니다.\n보드가 읽을 수 있는 이름 \"%3\"(으)로 "
                                "저장할까요?")
                                 .arg(codePage, chosen, offered));
}

void CConvertDlg::ShowConversionStarts() {
    ui_->progressBar->setRange(0, 1000);
    ui_->progressBar->setValue(0);
}

// A stopped job clears the result line and a finished one replaces it; with neither, line and last
// file stay as they were. Path and size come from params, the job as it ran, not from the form.
void CConvertDlg::ShowConversion(const ConvertParams& params, const ConversionResult& result) {
    if (result.stopped) {
        ClearResult();
    } else if (result.outcome) {
        QStringList notes{FrameStepNote(params, StringText(MessageId::FrameStepNote))};
        if (!result.thumbnailMissing.isEmpty()) {
            notes << tr("썸네일 없음: %1").arg(result.thumbnailMissing);
        }
        // Drops an empty frame-step note, which would otherwise leave a leading "; " before the
        // thumbnail note when the parts are joined.
        notes.removeAll(QString());
        status_ = {ConversionStatusLine(params.outputPath, result.outputKb), params.outputPath,
                   result.outputKb, notes.join(QStringLiteral("; "))};
        lastConvertedFile_ = params.outputPath;
        WriteAllValues();
        boardView_->OutputWritten(params.outputPath, QSize(static_cast<int>(params.moduleWidth),
                                                           static_cast<int>(params.moduleHeight)));
    }
}

void CConvertDlg::OpenOutputFolder(const QString& link) {
    if (!QDesktopServices::openUrl(QUrl(link))) {
        prompts_.ShowMessage(
            this, ProgramName(),
            tr("폴더를 열 수 없습니다: %1").arg(QDir::toNativeSeparators(QUrl(link).toLocalFile())),
            MessageIcon::Exclamation);
    }
}

void CConvertDlg::ClearResult() {
    status_ = StatusLine{};
    ShowStatusLine(ui_->statusText, status_);
}
