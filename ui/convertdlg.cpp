#include "ui/convertdlg.h"

#include "ui_convertdlg.h"

#include "engine/base/filehelpers.h"
#include "engine/base/outputpathcheck.h"
#include "engine/job/conversionjob.h"
#include "engine/job/formattable.h"
#include "engine/job/framestepnote.h"
#include "engine/job/jobcheck.h"
#include "engine/media/sourceload.h"
#include "texts/dialogsettings.h"
#include "texts/languagechoice.h"
#include "texts/settings.h"
#include "texts/stringtable.h"
#include "ui/boardviewlauncher.h"
#include "ui/croppreviewwnd.h"
#include "ui/updowncontrol.h"
#include "widgets/aboutdlg.h"
#include "widgets/dialogfont.h"
#include "widgets/dialogunits.h"
#include "widgets/programicon.h"
#include "widgets/prompts.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace {

constexpr std::array kFpsChoices{50, 30, 24, 16, 10};
constexpr int kModuleSizeLimit = static_cast<int>(kModuleSizeMax);
constexpr int kShortestTimerMs = 10; // what a timer of 0 ms runs at

// The preview holds a whole 320 x 240 frame inside its 2-pixel frame.
constexpr int kLargestPreviewWidth = 320;
constexpr int kLargestPreviewHeight = 240;

QString ProgramName() {
    return QStringLiteral("Clipvane");
}

// The dialog units of `font`, raised where needed so that the preview's template rectangle
// holds the largest preview frame.
DialogBaseUnits UnitsHoldingPreview(const QFont& font, const QRect& previewUnits, int frame) {
    DialogBaseUnits units = BaseUnitsOf(font);
    while (FromDialogUnits(previewUnits, units).width() - 2 * frame < kLargestPreviewWidth) {
        ++units.x;
    }
    while (FromDialogUnits(previewUnits, units).height() - 2 * frame < kLargestPreviewHeight) {
        ++units.y;
    }
    return units;
}

// Texts of the template that a translation made longer than their place: labels, check boxes
// and radio buttons grow to the right so nothing is cut.
void WidenToFitText(QWidget* dialog) {
    for (QWidget* w : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const auto* label = qobject_cast<QLabel*>(w);
        const bool fixedText =
            (label && !label->text().isEmpty() && !(label->alignment() & Qt::AlignHCenter)) ||
            qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
        if (fixedText && w->sizeHint().width() > w->width()) {
            w->resize(w->sizeHint().width(), w->height());
        }
    }
}

void SetTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) {
        label->setText(text);
    }
}

void SetTextIfChanged(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) {
        edit->setText(text);
    }
}

} // namespace

CConvertDlg::CConvertDlg(const ToolPaths& paths, MediaInfo& media, int& languageChoice,
                         Prompts& prompts, QWidget* parent)
    : QDialog(parent), paths_(paths), media_(media), languageChoice_(languageChoice),
      prompts_(prompts), ui_(std::make_unique<Ui::CConvertDlg>()) {
    setFont(DialogFont());
    ui_->setupUi(this);
    preview_ = ui_->preview;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    PlaceControls();
    ConnectHandlers();
    Initialise();
    boardView_ = std::make_unique<BoardViewLauncher>(
        this, ui_->imageFormatGroup, paths_, media_, [this]() -> std::optional<ConvertParams> {
            return ReadAllValues() ? std::optional(Snapshot()) : std::nullopt;
        });
}

CConvertDlg::~CConvertDlg() {
    previewTimer_.stop();
    progressTimer_.stop();
    SaveSettings();
}

void CConvertDlg::PlaceControls() {
    const QRect previewUnits = preview_->geometry();
    const DialogBaseUnits units = UnitsHoldingPreview(font(), previewUnits, preview_->frameWidth());
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<UpDownControl*>(child)) {
            continue; // placed beside its buddy
        }
        child->setGeometry(FromDialogUnits(child->geometry(), units));
    }
    setFixedSize(FromDialogUnits(QRect(0, 0, 451, 230), units).size());
    WidenToFitText(this);

    // Group boxes frame the controls drawn over them; they must not take their clicks.
    for (QGroupBox* group : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        group->lower();
    }
    // The buttons' ids are BoardFormat values.
    movieFormatButtons_.addButton(ui_->qmbRadio, static_cast<int>(BoardFormat::Qmb2));
    movieFormatButtons_.addButton(ui_->qmaRadio, static_cast<int>(BoardFormat::Qma));
    movieFormatButtons_.addButton(ui_->qmdRadio, static_cast<int>(BoardFormat::Qmd));
    imageFormatButtons_.addButton(ui_->qiaRadio, static_cast<int>(BoardFormat::Qia));
    imageFormatButtons_.addButton(ui_->qibRadio, static_cast<int>(BoardFormat::Qib));
    qualityButtons_.addButton(ui_->highCompressionRadio, 0);
    qualityButtons_.addButton(ui_->highQualityRadio, 1);

    const auto digitsOnly = new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this);
    for (QLineEdit* edit : findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
        edit->setValidator(digitsOnly);
        edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    ui_->infoText->setAlignment(Qt::AlignCenter);
    // Static texts are opaque, so of two that overlap the later one is seen.
    for (QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        label->setAutoFillBackground(true);
    }
}

void CConvertDlg::ConnectHandlers() {
    connect(ui_->modulesAcrossEdit, &QLineEdit::textChanged, this,
            [this] { OnModulesChanged(true); });
    connect(ui_->modulesDownEdit, &QLineEdit::textChanged, this,
            [this] { OnModulesChanged(false); });
    connect(ui_->moduleWidthEdit, &QLineEdit::textChanged, this,
            [this] { OnModuleSizeChanged(true); });
    connect(ui_->moduleHeightEdit, &QLineEdit::textChanged, this,
            [this] { OnModuleSizeChanged(false); });
    const std::array cropEdits{ui_->cropXEdit, ui_->cropYEdit, ui_->cropWEdit, ui_->cropHEdit};
    for (int i = 0; i < 4; ++i) {
        connect(cropEdits[i], &QLineEdit::textChanged, this, [this, i] { OnCropEdited(i); });
    }
    connect(preview_, &CCropPreviewWnd::cropChanged, this, &CConvertDlg::OnCropChanged);
    connect(ui_->fpsCombo, &QComboBox::activated, this, &CConvertDlg::OnFpsPicked);
    connect(&movieFormatButtons_, &QButtonGroup::idClicked, this, [this](int id) {
        movieFormat_ = static_cast<BoardFormat>(id);
        if (!IsStillFormat(job_.format)) {
            job_.format = movieFormat_;
        }
    });
    connect(&imageFormatButtons_, &QButtonGroup::idClicked, this, [this](int id) {
        stillFormat_ = static_cast<BoardFormat>(id);
        if (IsStillFormat(job_.format)) {
            job_.format = stillFormat_;
        }
    });
    connect(&qualityButtons_, &QButtonGroup::idClicked, this,
            [this](int id) { highQuality_ = id; });
    connect(ui_->filterCheck, &QCheckBox::clicked, this, &CConvertDlg::OnFilterChanged);
    connect(ui_->filterLevelEdit, &QLineEdit::textChanged, this, [this] {
        if (!writingValues_) {
            OnFilterChanged();
        }
    });
    connect(ui_->fileButton, &QPushButton::clicked, this, &CConvertDlg::OnChooseSource);
    connect(ui_->convertButton, &QPushButton::clicked, this, &CConvertDlg::OnConvert);
    connect(ui_->usbButton, &QPushButton::clicked, this, &CConvertDlg::OnUsbWriter);
    connect(&progressTimer_, &QTimer::timeout, this, &CConvertDlg::OnProgressTick);
    connect(&previewTimer_, &QTimer::timeout, this, &CConvertDlg::OnPreviewTick);
}

void CConvertDlg::Initialise() {
    WriteAllValues();
    setWindowIcon(ProgramIcon());

    LoadSettings();
    const StillFilter keptFilter = job_.filter;
    const int loadedModulesDown = job_.modulesDown;
    const std::uint32_t loadedModuleWidth = job_.moduleWidth;
    const std::uint32_t loadedModuleHeight = job_.moduleHeight;

    int fpsIndex = 0;
    for (int i = 0; i < int(kFpsChoices.size()); ++i) {
        if (kFpsChoices[i] <= job_.fps) {
            fpsIndex = i;
            break;
        }
    }
    ui_->fpsCombo->setCurrentIndex(fpsIndex);

    // Setting a spin rewrites its buddy, whose change handler reads every control; the loaded
    // values are put back afterwards.
    const std::array spins{std::pair{ui_->modulesAcrossSpin, ui_->modulesAcrossEdit},
                           std::pair{ui_->modulesDownSpin, ui_->modulesDownEdit},
                           std::pair{ui_->moduleWidthSpin, ui_->moduleWidthEdit},
                           std::pair{ui_->moduleHeightSpin, ui_->moduleHeightEdit}};
    for (const auto& [spin, edit] : spins) {
        spin->SetBuddy(edit);
    }
    ui_->modulesAcrossSpin->SetRange(kModulesMin, kModulesMax);
    ui_->modulesDownSpin->SetRange(kModulesMin, kModulesMax);
    ui_->moduleWidthSpin->SetRange(int(kModuleSizeMin), kModuleSizeLimit);
    ui_->moduleHeightSpin->SetRange(int(kModuleSizeMin), kModuleSizeLimit);
    ui_->modulesAcrossSpin->SetPosition(job_.modulesAcross);
    ui_->modulesDownSpin->SetPosition(loadedModulesDown);
    ui_->moduleWidthSpin->SetPosition(int(std::min<std::uint32_t>(loadedModuleWidth, 0x7fffffff)));
    ui_->moduleHeightSpin->SetPosition(
        int(std::min<std::uint32_t>(loadedModuleHeight, 0x7fffffff)));
    job_.modulesDown = loadedModulesDown;
    job_.moduleWidth = loadedModuleWidth;
    job_.moduleHeight = loadedModuleHeight;

    boardWidthText_ = QString::number(BoardWidth());
    boardHeightText_ = QString::number(BoardHeight());

    imageFormatButtons_.button(static_cast<int>(stillFormat_))->setChecked(true);
    // QMC1 has no button of its own: then none is checked.
    if (QAbstractButton* movieButton = movieFormatButtons_.button(static_cast<int>(movieFormat_))) {
        movieButton->setChecked(true);
    }

    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->highCompressionRadio, ui_->highQualityRadio, ui_->filterCheck,
             ui_->filterLevelEdit, ui_->imageFormatGroup, ui_->qiaRadio, ui_->qibRadio}) {
        w->hide();
    }

    job_.filter = keptFilter;
    WriteAllValues();

    ui_->progressBar->hide();
    ui_->statusText->show();
}

void CConvertDlg::LoadSettings() {
    const auto store = OpenClipvaneSettings();
    const DialogSettings s = LoadDialogSettings(*store);
    job_ = s.job;
    movieFormat_ = s.movieFormat;
    stillFormat_ = s.stillFormat;
    highQuality_ = s.highQuality;
    lastSourceFolder_ = s.lastSourceFolder;
    lastOutputFolder_ = s.lastOutputFolder;
}

void CConvertDlg::SaveSettings() {
    DialogSettings s{job_,         movieFormat_,      stillFormat_,
                     highQuality_, lastSourceFolder_, lastOutputFolder_};
    const auto store = OpenClipvaneSettings();
    SaveDialogSettings(*store, s);
    job_.moduleWidth = s.job.moduleWidth;
    job_.moduleHeight = s.job.moduleHeight;
}

// --- value exchange ---

void CConvertDlg::ReportInvalid(QLineEdit* edit, const QString& text) {
    prompts_.ShowMessage(this, ProgramName(), text, MessageIcon::Exclamation);
    edit->setFocus(Qt::OtherFocusReason);
}

bool CConvertDlg::ReadInt(QLineEdit* edit, int& value, int lower, int upper) {
    bool ok = false;
    const int parsed = edit->text().trimmed().toInt(&ok);
    if (!ok) {
        ReportInvalid(edit, tr("정수를 입력하십시오."));
        return false;
    }
    value = parsed;
    if (parsed < lower || parsed > upper) {
        ReportInvalid(edit, tr("%1에서 %2 사이의 정수를 입력하십시오.").arg(lower).arg(upper));
        return false;
    }
    return true;
}

bool CConvertDlg::ReadUnsigned(QLineEdit* edit, std::uint32_t& value) {
    bool ok = false;
    const uint parsed = edit->text().trimmed().toUInt(&ok);
    if (!ok) {
        ReportInvalid(edit, tr("양의 정수를 입력하십시오."));
        return false;
    }
    value = parsed;
    return true;
}

bool CConvertDlg::ReadAllValues() {
    // Modules down 0 passes here and is refused by CheckJob at Convert.
    if (!ReadInt(ui_->modulesAcrossEdit, job_.modulesAcross, kModulesMin, kModulesMax) ||
        !ReadInt(ui_->modulesDownEdit, job_.modulesDown, 0, kModulesMax) ||
        !ReadUnsigned(ui_->cropXEdit, job_.crop.x) || !ReadUnsigned(ui_->cropYEdit, job_.crop.y) ||
        !ReadUnsigned(ui_->cropWEdit, job_.crop.width) ||
        !ReadUnsigned(ui_->cropHEdit, job_.crop.height) ||
        !ReadInt(ui_->filterLevelEdit, job_.filter.level, kFilterLevelMin, kFilterLevelMax)) {
        return false;
    }
    job_.filter.enabled = ui_->filterCheck->isChecked();
    return ReadUnsigned(ui_->moduleWidthEdit, job_.moduleWidth) &&
           ReadUnsigned(ui_->moduleHeightEdit, job_.moduleHeight);
}

void CConvertDlg::WriteAllValues() {
    const bool wasWriting = writingValues_;
    writingValues_ = true;
    SetTextIfChanged(ui_->modulesAcrossEdit, QString::number(job_.modulesAcross));
    SetTextIfChanged(ui_->modulesDownEdit, QString::number(job_.modulesDown));
    SetTextIfChanged(ui_->sourcePathText, job_.sourcePath);
    SetTextIfChanged(ui_->statusText, statusText_);
    SetTextIfChanged(ui_->boardHeightText, boardHeightText_);
    SetTextIfChanged(ui_->boardWidthText, boardWidthText_);
    SetTextIfChanged(ui_->infoText, infoText_);
    SetTextIfChanged(ui_->cropXEdit, QString::number(job_.crop.x));
    SetTextIfChanged(ui_->cropYEdit, QString::number(job_.crop.y));
    SetTextIfChanged(ui_->cropWEdit, QString::number(job_.crop.width));
    SetTextIfChanged(ui_->cropHEdit, QString::number(job_.crop.height));
    SetTextIfChanged(ui_->filterLevelEdit, QString::number(job_.filter.level));
    ui_->filterCheck->setChecked(job_.filter.enabled);
    SetTextIfChanged(ui_->moduleWidthEdit, QString::number(job_.moduleWidth));
    SetTextIfChanged(ui_->moduleHeightEdit, QString::number(job_.moduleHeight));
    writingValues_ = wasWriting;
}

// --- handlers ---

std::uint32_t CConvertDlg::BoardWidth() const {
    return BoardGeometryOf(job_).boardWidth;
}

std::uint32_t CConvertDlg::BoardHeight() const {
    return BoardGeometryOf(job_).boardHeight;
}

void CConvertDlg::GiveBoardSizeToPreview() {
    preview_->SetBoardSize(int(BoardWidth()), int(BoardHeight()));
}

void CConvertDlg::OnModulesChanged(bool across) {
    OnBoardSideChanged(across, [this, across] {
        int& modules = across ? job_.modulesAcross : job_.modulesDown;
        modules = std::min(modules, kModulesMax);
    });
}

void CConvertDlg::OnModuleSizeChanged(bool width) {
    OnBoardSideChanged(width, [this, width] {
        std::uint32_t& size = width ? job_.moduleWidth : job_.moduleHeight;
        size = std::min(size, kModuleSizeMax);
    });
}

void CConvertDlg::OnBoardSideChanged(bool horizontal, const std::function<void()>& capEdited) {
    if (writingValues_) {
        return;
    }
    ReadAllValues();
    capEdited();
    if (horizontal) {
        boardWidthText_ = QString::number(BoardWidth());
    } else {
        boardHeightText_ = QString::number(BoardHeight());
    }
    GiveBoardSizeToPreview();
    WriteAllValues();
}

// Unsigned arithmetic as the crop values are held: an origin past the preview goes back to 0,
// a size past it is cut, and a size typed larger than the preview moves the origin so that the
// rectangle ends at the preview's edge.
void CConvertDlg::OnCropEdited(int which) {
    if (writingValues_) {
        return;
    }
    ReadAllValues();
    const std::uint32_t w = static_cast<std::uint32_t>(media_.previewWidth);
    const std::uint32_t h = static_cast<std::uint32_t>(media_.previewHeight);
    auto origin = [](std::uint32_t& pos, std::uint32_t& size, std::uint32_t limit) {
        if (pos > limit) {
            pos = 0;
        }
        if (pos + size > limit) {
            size = limit - pos;
        }
    };
    auto extent = [](std::uint32_t& pos, std::uint32_t& size, std::uint32_t limit) {
        if (size > limit) {
            size = limit;
        }
        if (size + pos > limit) {
            pos = limit - size;
        }
    };
    CropRect& crop = job_.crop;
    switch (which) {
    case 0:
        origin(crop.x, crop.width, w);
        break;
    case 1:
        origin(crop.y, crop.height, h);
        break;
    case 2:
        extent(crop.x, crop.width, w);
        break;
    default:
        extent(crop.y, crop.height, h);
        break;
    }
    WriteAllValues();
    preview_->SetCrop(crop.x, crop.y, crop.width, crop.height);
}

// The rectangle travels as four 16-bit fields; the height is the signed one.
void CConvertDlg::OnCropChanged(const QRect& crop) {
    job_.crop = {static_cast<std::uint16_t>(crop.x()), static_cast<std::uint16_t>(crop.y()),
                 static_cast<std::uint16_t>(crop.width()),
                 static_cast<std::uint32_t>(
                     static_cast<std::int32_t>(static_cast<std::int16_t>(crop.height())))};
    WriteAllValues();
}

void CConvertDlg::OnFpsPicked(int index) {
    job_.fps = kFpsChoices[std::size_t(index) % kFpsChoices.size()];
}

void CConvertDlg::OnFilterChanged() {
    ReadAllValues();
    ShowFilterInPreview();
}

void CConvertDlg::ShowFilterInPreview() {
    preview_->SetFilter(job_.filter.level, job_.filter.enabled ? 1 : 0);
}

void CConvertDlg::OnUsbWriter() {
    if (usbWriterOpener_) {
        usbWriterOpener_(prompts_, lastConvertedFile_);
    }
}

// --- layouts and progress ---

void CConvertDlg::EnableJobControls(bool idle) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->fileButton, ui_->convertButton, ui_->modulesAcrossSpin, ui_->modulesDownSpin,
             ui_->modulesAcrossEdit, ui_->modulesDownEdit, ui_->fpsCombo}) {
        w->setEnabled(idle);
    }
    ui_->progressBar->setVisible(!idle);
    if (boardView_) {
        boardView_->SetIdle(idle);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->statusText, ui_->cropXEdit, ui_->cropYEdit, ui_->cropWEdit, ui_->cropHEdit}) {
        w->setVisible(idle);
    }
    const bool still = IsStillFormat(job_.format);
    const bool movie = idle && !still;
    const bool image = idle && still;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->movieFormatGroup, ui_->qmbRadio,
                                                      ui_->qmaRadio, ui_->qmdRadio}) {
        w->setVisible(movie);
    }
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->imageFormatGroup, ui_->qiaRadio, ui_->qibRadio,
                                         ui_->filterCheck, ui_->filterLevelEdit}) {
        w->setVisible(image);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->qualityGroup, ui_->highCompressionRadio,
                                                      ui_->highQualityRadio}) {
        w->setVisible(false);
    }
}

// The creep timer rests while the bar stands at its ceiling (a tick would change nothing) and
// goes on when a new ceiling is set.
void CConvertDlg::StartProgressCreep(int intervalMs) {
    creeping_ = true;
    progressTimer_.setInterval(std::max(intervalMs, 1));
    ResumeCreepIfBelowCeiling();
}

void CConvertDlg::SetProgress(int position, int ceiling) {
    progressCeiling_ = ceiling;
    ui_->progressBar->setValue(position);
    ResumeCreepIfBelowCeiling();
}

void CConvertDlg::StopProgressCreep() {
    creeping_ = false;
    progressTimer_.stop();
}

void CConvertDlg::ResumeCreepIfBelowCeiling() {
    if (creeping_ && ui_->progressBar->value() < progressCeiling_ && !progressTimer_.isActive()) {
        progressTimer_.start();
    }
}

void CConvertDlg::OnProgressTick() {
    const int position = ui_->progressBar->value();
    if (position < progressCeiling_) {
        ui_->progressBar->setValue(position + 1);
    } else {
        progressTimer_.stop();
    }
}

// --- source loading and the preview animation ---

void CConvertDlg::OnChooseSource() {
    const FileRequest request{QStringLiteral("Load Movie"), lastSourceFolder_, QString(),
                              NameFiltersOf(StringText(MessageId::OpenFilter))};
    const QString path = prompts_.AskOpenFileName(this, request);
    if (path.isEmpty()) {
        return;
    }
    const QString fileName = FileNameOfPath(path);
    EnableJobControls(false);
    ui_->convertButton->setEnabled(true); // a Convert waits for the load
    lastSourceFolder_ = path.left(path.size() - fileName.size() - 1);
    // What a cancelled or failed load gives back once the preview has shown its frames.
    const ConvertParams previousJob = job_;
    const QString previousInfo = infoText_;
    const bool wasPlaying = previewTimer_.isActive();
    job_.sourcePath = path;
    job_.format = movieFormat_;

    loading_ = true;
    loadBegun_ = false;
    loadCancelRequested_ = false;
    convertPending_ = false;
    const SourceLoad load = LoadSource(path, paths_, *this, LoadScope::AllFrames, this);
    loading_ = false;
    if (!load.outcome) {
        convertPending_ = false;
        if (loadBegun_) {
            // Back to the previous source's frames, crop, filter and information line.
            job_.crop = previousJob.crop;
            job_.format = previousJob.format;
            preview_->ResetPicture();
            if (IsStillFormat(previousJob.format)) {
                ShowFilterInPreview();
            }
            preview_->SetCrop(static_cast<int>(job_.crop.x), static_cast<int>(job_.crop.y),
                              static_cast<int>(job_.crop.width),
                              static_cast<int>(job_.crop.height));
            GiveBoardSizeToPreview();
            infoText_ = previousInfo;
            previewTimer_.stop();
        }
        if (wasPlaying && !previewTimer_.isActive()) {
            StartPreviewAnimation(); // the previous source's frames are still in place
        }
        if (load.cancelled) {
            job_.sourcePath = previousJob.sourcePath; // nothing of the new source stays
            ui_->progressBar->setValue(0);
            WriteAllValues();
            EnableJobControls(true);
            return;
        }
        WriteAllValues();
        const MessageId message = load.outcome.messageId != MessageId::None
                                      ? load.outcome.messageId
                                      : MessageId::UnsupportedFormat;
        prompts_.ShowMessage(this, ProgramName(), StringText(message), MessageIcon::Exclamation);
        EnableJobControls(true);
        return;
    }
    media_ = load.media;
    job_.format = load.sourceIsImage ? stillFormat_ : movieFormat_;
    if (load.sourceIsImage) {
        ShowFilterInPreview();
    } else {
        preview_->SetFilter(0, 0);
    }
    if (!loadBegun_) {
        preview_->ResetPicture();
        preview_->SetCrop(0, 0, media_.previewWidth, media_.previewHeight);
        job_.crop = {0, 0, static_cast<std::uint32_t>(media_.previewWidth),
                     static_cast<std::uint32_t>(media_.previewHeight)};
    }
    // The frames now play from clipFolder at the source's own pace; a crop set while they
    // arrived stays.
    const int frameNumber = previewFrameNumber_;
    StartPreviewAnimation();
    if (loadBegun_) {
        // Shown again at once, from clipFolder and through the still filter when it applies.
        previewFrameNumber_ =
            frameNumber > 1 && frameNumber <= media_.frameCount ? frameNumber - 1 : 1;
        OnPreviewTick();
    }

    ui_->progressBar->setValue(0);
    EnableJobControls(true);
    StopProgressCreep();
    infoText_ = SourceInfoLine(media_, StringText(MessageId::SourceWord),
                               StringText(MessageId::SampleWord));
    if (media_.shortRead) {
        infoText_ +=
            QStringLiteral("  ") + ShortReadNote(media_, StringText(MessageId::ShortReadNote));
    }
    GiveBoardSizeToPreview();
    WriteAllValues();
    if (std::exchange(convertPending_, false)) {
        OnConvert();
    }
}

void CConvertDlg::LoadBegins(const MediaInfo& media, const QString& folder, int promisedFrames) {
    // The preview plays the new frames from the staging folder as they arrive.
    loadBegun_ = true;
    previewTimer_.stop();
    stagingFolder_ = folder;
    arrivedFrames_ = 0;
    promisedFrames_ = promisedFrames;
    loadingFrameMs_ = media.frameDurationMs;
    preview_->SetFilter(0, 0);
    preview_->ResetPicture();
    preview_->SetCrop(0, 0, media.previewWidth, media.previewHeight);
    job_.crop = {0, 0, static_cast<std::uint32_t>(media.previewWidth),
                 static_cast<std::uint32_t>(media.previewHeight)};
    infoText_ = LoadingLine(0);
    WriteAllValues();
}

void CConvertDlg::FramesArrived(int available) {
    arrivedFrames_ = available;
    infoText_ = LoadingLine(available);
    SetTextIfChanged(ui_->infoText, infoText_);
    if (!previewTimer_.isActive()) {
        previewFrameNumber_ = 1;
        previewTimer_.start(std::max(loadingFrameMs_, kShortestTimerMs));
        OnPreviewTick(); // the first frame at once
    }
}

QString CConvertDlg::LoadingLine(int available) const {
    const QLocale grouped(QLocale::English); // 1,234
    if (promisedFrames_ > 0) {
        return StringText(MessageId::LoadingFramesOf)
            .arg(grouped.toString(available), grouped.toString(promisedFrames_));
    }
    return StringText(MessageId::LoadingFrames).arg(grouped.toString(available));
}

void CConvertDlg::CancelLoad() {
    if (loading_) {
        loadCancelRequested_ = true;
    }
}

void CConvertDlg::StartPreviewAnimation() {
    previewFrameNumber_ = 1;
    previewTimer_.start(std::max(media_.frameDurationMs, kShortestTimerMs));
}

// Plays the source's frames over and over; during a load, the frames that have arrived in the
// staging folder, whose end moves on as more arrive.
void CConvertDlg::OnPreviewTick() {
    const bool staging = loading_ && loadBegun_;
    const int frames = staging ? arrivedFrames_ : media_.frameCount;
    if (frames < 1) {
        return;
    }
    if (previewFrameNumber_ > frames) {
        previewFrameNumber_ = 1;
    }
    preview_->ShowFrame(
        PreviewFramePath(staging ? stagingFolder_ : paths_.clipFolder, previewFrameNumber_));
    ++previewFrameNumber_;
    if (previewFrameNumber_ > frames) {
        previewFrameNumber_ = 1;
    }
}

// --- Convert ---

void CConvertDlg::SetJob(const ConvertParams& job) {
    job_ = job;
    const bool still = IsStillFormat(job_.format);
    (still ? stillFormat_ : movieFormat_) = job_.format;
    QButtonGroup& buttons = still ? imageFormatButtons_ : movieFormatButtons_;
    if (QAbstractButton* button = buttons.button(static_cast<int>(job_.format))) {
        button->setChecked(true);
    }
    boardWidthText_ = QString::number(BoardWidth());
    boardHeightText_ = QString::number(BoardHeight());
    WriteAllValues();
    GiveBoardSizeToPreview();
    preview_->SetCrop(job_.crop.x, job_.crop.y, job_.crop.width, job_.crop.height);
}

void CConvertDlg::OnConvert() {
    if (loading_) {
        convertPending_ = true; // runs once the load has ended well
        return;
    }
    EnableJobControls(false);
    auto showError = [this](MessageId messageId) {
        prompts_.ShowMessage(this, QStringLiteral("Clipvane Error"), StringText(messageId),
                             MessageIcon::Error);
    };
    // The source and the format first, then every value of the job, before the Save dialog.
    const ConversionPlan plan = PlanConversion(job_);
    const Outcome checked = plan.outcome ? CheckJob(job_, media_) : plan.outcome;
    if (!checked) {
        showError(checked.messageId);
        EnableJobControls(true);
        return;
    }
    const FileRequest request{QString::fromLatin1(plan.format->saveTitle), lastOutputFolder_,
                              plan.suggestedFileName,
                              NameFiltersOf(QString::fromLatin1(plan.format->saveFilter))};
    const QString outputPath = prompts_.AskSaveFileName(this, request);
    if (outputPath.isEmpty()) {
        EnableJobControls(true);
        return;
    }
    // Neither the source nor a device, FIFO or folder is ever written over.
    if (const Outcome allowed = CheckOutputPath(job_.sourcePath, outputPath); !allowed) {
        showError(allowed.messageId);
        EnableJobControls(true);
        return;
    }
    lastOutputFolder_ = outputPath.left(outputPath.size() - FileNameOfPath(outputPath).size() - 1);

    ui_->progressBar->setRange(0, 1000);
    ui_->progressBar->setValue(0);
    ConvertParams params = Snapshot();
    params.outputPath = outputPath;
    const WriterContext context{media_, paths_, *this};
    const ConversionResult result = RunConversion(params, context, plan.format->writer);
    if (!result.outcome) {
        showError(result.outcome.messageId != MessageId::None ? result.outcome.messageId
                                                              : MessageId::ConversionFailed);
    } else {
        statusText_ = ConversionStatusLine(outputPath, result.outputKb);
        if (const QString note = FrameStepNote(params, StringText(MessageId::FrameStepNote));
            !note.isEmpty()) {
            statusText_ += QStringLiteral("  ") + note;
        }
        lastConvertedFile_ = outputPath;
        WriteAllValues();
        boardView_->OutputWritten(outputPath, QSize(static_cast<int>(params.moduleWidth),
                                                    static_cast<int>(params.moduleHeight)));
    }
    EnableJobControls(true);
}

// --- menus and keys ---

void CConvertDlg::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Keyboard) {
        return;
    }
    const QRect window = frameGeometry();
    const QPoint at = event->globalPos();
    if (!(at.x() > window.left() && at.y() > window.top() &&
          at.x() < window.left() + window.width() && at.y() < window.top() + window.height())) {
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("languageMenu"));
    QAction* korean = menu.addAction(QStringLiteral("한국어"));
    QAction* english = menu.addAction(QStringLiteral("English"));
    korean->setCheckable(true);
    english->setCheckable(true);
    korean->setChecked(languageChoice_ == kLanguageKorean);
    english->setChecked(languageChoice_ == kLanguageEnglish);
    connect(korean, &QAction::triggered, this, [this] { ChooseLanguage(kLanguageKorean); });
    connect(english, &QAction::triggered, this, [this] { ChooseLanguage(kLanguageEnglish); });
    // The window menu of the platform cannot be extended here, so the about item lives here.
    const QString aboutText = StringText(MessageId::AboutMenuItem);
    if (!aboutText.isEmpty()) {
        menu.addSeparator();
        QAction* about = menu.addAction(aboutText);
        about->setObjectName(QStringLiteral("aboutAction"));
        connect(about, &QAction::triggered, this, &CConvertDlg::ShowAbout);
    }
    menu.exec(at);
}

void CConvertDlg::ChooseLanguage(int languageChoice) {
    languageChoice_ = languageChoice;
    StoreLanguageChoice(*OpenClipvaneSettings(), languageChoice);
    done(kLanguageChangedResult);
}

void CConvertDlg::ShowAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CConvertDlg::keyPressEvent(QKeyEvent* event) {
    if (loading_ && event->key() == Qt::Key_Escape) {
        CancelLoad(); // the window stays; the load ends and the previous source comes back
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (ReadAllValues()) {
            accept();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}
