#include "ui/convertdlg.h"

#include "ui_convertdlg.h"

#include "engine/base/filehelpers.h"
#include "engine/base/outputpathcheck.h"
#include "engine/base/toolrunner.h"
#include "engine/board/formattable.h"
#include "engine/board/jobcheck.h"
#include "engine/job/conversionjob.h"
#include "engine/job/formatwriters.h"
#include "engine/job/framestepnote.h"
#include "engine/media/sourceload.h"
#include "texts/dialogsettings.h"
#include "texts/languagechoice.h"
#include "texts/recentsources.h"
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
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QUrl>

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

// A field marked invalid keeps what the operator typed until it is mended.
void SetTextIfChanged(QLineEdit* edit, const QString& text) {
    if (edit->text() != text && !edit->property("invalid").toBool()) {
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
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setText(tr("취소"));
    cancelButton_->setGeometry(358, 200, 50, 15); // dialog units, placed with the others
    cancelButton_->setAutoDefault(false);
    cancelButton_->hide();
    PlaceControls();
    DescribeControls();
    SetTabOrder();
    ConnectHandlers();
    Initialise();
    setAcceptDrops(true);
    boardView_ = std::make_unique<BoardViewLauncher>(
        this, ui_->imageFormatGroup, paths_, media_, [this]() -> std::optional<ConvertParams> {
            return ReadAllValues() ? std::optional(Snapshot()) : std::nullopt;
        });
}

CConvertDlg::~CConvertDlg() {
    // Hiding the window takes the focus from a field, which must not commit it any more.
    for (QLineEdit* edit : findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
        edit->disconnect(this);
    }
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

// Every control says what it is to assistive tools and in its tooltip.
void CConvertDlg::DescribeControls() {
    struct Description {
        QWidget* control;
        QString name;
        QString tip;
    };
    const Description descriptions[] = {
        {ui_->fileButton, tr("소스 파일 열기"),
         tr("영상, 애니메이션 GIF 또는 그림을 불러옵니다. 오른쪽 버튼: 최근 소스")},
        {ui_->cropXEdit, tr("자르기 X"), tr("자르기 사각형의 왼쪽 끝 (미리보기 픽셀)")},
        {ui_->cropYEdit, tr("자르기 Y"), tr("자르기 사각형의 위쪽 끝 (미리보기 픽셀)")},
        {ui_->cropWEdit, tr("자르기 폭"), tr("자르기 사각형의 폭 (미리보기 픽셀)")},
        {ui_->cropHEdit, tr("자르기 높이"), tr("자르기 사각형의 높이 (미리보기 픽셀)")},
        {ui_->fpsCombo, tr("초당 프레임 수"), tr("출력 파일의 초당 프레임 수")},
        {ui_->modulesAcrossEdit, tr("가로 모듈 수"), tr("전광판의 가로 모듈 수 (1에서 1024)")},
        {ui_->modulesDownEdit, tr("세로 모듈 수"), tr("전광판의 세로 모듈 수 (1에서 1024)")},
        {ui_->moduleWidthEdit, tr("모듈 가로 픽셀 수"), tr("모듈 하나의 가로 픽셀 수 (1에서 64)")},
        {ui_->moduleHeightEdit, tr("모듈 세로 픽셀 수"), tr("모듈 하나의 세로 픽셀 수 (1에서 64)")},
        {ui_->qmbRadio, QStringLiteral("QMB"), tr("H.264 영상 스트림 (.qmb)")},
        {ui_->qmaRadio, QStringLiteral("QMA"), tr("압축한 프레임, 128 모듈까지 (.qma)")},
        {ui_->qmdRadio, QStringLiteral("QMD"), tr("압축한 프레임, 모듈 수 제한 없음 (.qmd)")},
        {ui_->qiaRadio, QStringLiteral("QIA"), tr("RGB565 정지 그림 (.qia)")},
        {ui_->qibRadio, QStringLiteral("QIB"), tr("YUV 4:2:0 정지 그림 (.qib)")},
        {ui_->filterCheck, tr("필터"), tr("이 밝기보다 어두운 픽셀은 검게 됩니다")},
        {ui_->filterLevelEdit, tr("필터 밝기"),
         tr("이 밝기(0에서 100)보다 어두운 픽셀은 검게 됩니다")},
        {ui_->convertButton, tr("변환"), tr("불러온 소스를 전광판 파일로 변환합니다")},
        {cancelButton_, tr("취소"), tr("실행 중인 작업을 중지합니다")},
        {ui_->usbButton, tr("USB 쓰기"), tr("완성된 영상 파일을 USB 드라이브에 씁니다")},
        {ui_->preview, tr("미리보기"), tr("끌어서 자르기 사각형을 정합니다")},
        {ui_->progressBar, tr("진행"), tr("실행 중인 작업의 진행")},
        {ui_->statusText, tr("상태"), QString()},
        {ui_->sourcePathText, tr("소스 경로"), QString()},
        {ui_->infoText, tr("소스 정보"), tr("소스와 미리보기의 크기")},
        {ui_->boardWidthText, tr("전광판 폭 (픽셀)"), tr("전광판의 가로 픽셀 수")},
        {ui_->boardHeightText, tr("전광판 높이 (픽셀)"), tr("전광판의 세로 픽셀 수")},
        {ui_->modulesAcrossSpin, tr("가로 모듈 수 조절"), tr("가로 모듈 수를 하나씩 바꿉니다")},
        {ui_->modulesDownSpin, tr("세로 모듈 수 조절"), tr("세로 모듈 수를 하나씩 바꿉니다")},
        {ui_->moduleWidthSpin, tr("모듈 가로 픽셀 수 조절"),
         tr("모듈 가로 픽셀 수를 하나씩 바꿉니다")},
        {ui_->moduleHeightSpin, tr("모듈 세로 픽셀 수 조절"),
         tr("모듈 세로 픽셀 수를 하나씩 바꿉니다")},
    };
    for (const Description& d : descriptions) {
        d.control->setAccessibleName(d.name);
        if (!d.tip.isEmpty()) {
            d.control->setToolTip(d.tip);
        }
    }
}

// Reading order: the source, the crop, the frame rate, the board, the format, then the
// commands.
void CConvertDlg::SetTabOrder() {
    const std::array<QWidget*, 20> order{
        ui_->fileButton,      ui_->cropXEdit,        ui_->cropYEdit,         ui_->cropWEdit,
        ui_->cropHEdit,       ui_->fpsCombo,         ui_->modulesAcrossEdit, ui_->modulesDownEdit,
        ui_->moduleWidthEdit, ui_->moduleHeightEdit, ui_->qmbRadio,          ui_->qmaRadio,
        ui_->qmdRadio,        ui_->qiaRadio,         ui_->qibRadio,          ui_->filterCheck,
        ui_->filterLevelEdit, ui_->convertButton,    cancelButton_,          ui_->usbButton};
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
}

void CConvertDlg::ConnectHandlers() {
    // A field is taken over when it is committed (Enter, the focus leaving it, a spin step),
    // never while it is typed.
    for (QLineEdit* edit : findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] { CommitField(edit); });
    }
    for (UpDownControl* spin :
         findChildren<UpDownControl*>(QString(), Qt::FindDirectChildrenOnly)) {
        connect(spin, &UpDownControl::stepped, this, [this, spin] {
            if (spin->Buddy()) {
                CommitField(spin->Buddy());
            }
        });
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
    connect(ui_->fileButton, &QPushButton::clicked, this, &CConvertDlg::OnChooseSource);
    ui_->fileButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_->fileButton, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowRecentSources(ui_->fileButton->mapToGlobal(at)); });
    connect(cancelButton_, &QPushButton::clicked, this, &CConvertDlg::OnCancel);
    connect(ui_->statusText, &QLabel::linkActivated, this,
            [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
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
    ui_->progressBar->setTextVisible(true);
    ui_->progressBar->setAlignment(Qt::AlignCenter);
    ui_->statusText->show();
    ui_->statusText->setOpenExternalLinks(false);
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
    recentSources_ = ReadRecentSources(*store);
}

void CConvertDlg::SaveSettings() {
    DialogSettings s{job_,         movieFormat_,      stillFormat_,
                     highQuality_, lastSourceFolder_, lastOutputFolder_};
    const auto store = OpenClipvaneSettings();
    SaveDialogSettings(*store, s);
    StoreRecentSources(*store, recentSources_);
    job_.moduleWidth = s.job.moduleWidth;
    job_.moduleHeight = s.job.moduleHeight;
}

// --- value exchange ---

namespace {

// What a field holds and the range its check allows; upper < 0: no upper bound.
struct FieldRule {
    const char* editName;
    int lower;
    int upper;
};

constexpr std::array kFieldRules{
    FieldRule{"modulesAcrossEdit", kModulesMin, kModulesMax},
    FieldRule{"modulesDownEdit", kModulesMin, kModulesMax},
    FieldRule{"cropXEdit", 0, -1},
    FieldRule{"cropYEdit", 0, -1},
    FieldRule{"cropWEdit", 0, -1},
    FieldRule{"cropHEdit", 0, -1},
    FieldRule{"filterLevelEdit", kFilterLevelMin, kFilterLevelMax},
    FieldRule{"moduleWidthEdit", int(kModuleSizeMin), kModuleSizeLimit},
    FieldRule{"moduleHeightEdit", int(kModuleSizeMin), kModuleSizeLimit},
};

const FieldRule* RuleOf(const QLineEdit* edit) {
    for (const FieldRule& rule : kFieldRules) {
        if (edit->objectName() == QLatin1String(rule.editName)) {
            return &rule;
        }
    }
    return nullptr;
}

} // namespace

void CConvertDlg::ReportInvalid(QLineEdit* edit, const QString& text) {
    MarkInvalid(edit, true);
    reporting_ = true;
    prompts_.ShowMessage(this, ProgramName(), text, MessageIcon::Exclamation);
    reporting_ = false;
    edit->setFocus(Qt::OtherFocusReason);
}

void CConvertDlg::MarkInvalid(QLineEdit* edit, bool invalid) {
    if (edit->property("invalid").toBool() == invalid) {
        return;
    }
    edit->setProperty("invalid", invalid);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base,
                     invalid ? QColor(255, 214, 214) : QPalette().color(QPalette::Base));
    edit->setPalette(palette);
}

// Checks the field against its rule and, when it passes, takes it into its value. Module
// counts above 1024 are reported and then capped; module sizes above 64 are capped silently.
bool CConvertDlg::TakeField(QLineEdit* edit, bool report, bool cap) {
    const FieldRule* rule = RuleOf(edit);
    if (!rule) {
        return true;
    }
    const QString name = edit->accessibleName();
    bool ok = false;
    const qlonglong parsed = edit->text().trimmed().toLongLong(&ok);
    const bool unbounded = rule->upper < 0;
    const bool capped = cap && (edit == ui_->moduleWidthEdit || edit == ui_->moduleHeightEdit);
    const bool inRange = ok && parsed >= rule->lower &&
                         (unbounded || capped || parsed <= rule->upper) && parsed <= 0xffffffffLL;
    const bool reportedCap = cap && ok &&
                             (edit == ui_->modulesAcrossEdit || edit == ui_->modulesDownEdit) &&
                             parsed > rule->upper && parsed <= 0x7fffffff;
    const QString rangeText = unbounded ? tr("%1: 0 이상의 정수를 입력하십시오.").arg(name)
                                        : tr("%1: %2에서 %3 사이의 정수를 입력하십시오.")
                                              .arg(name)
                                              .arg(rule->lower)
                                              .arg(rule->upper);
    if (!inRange && !reportedCap) {
        if (report) {
            ReportInvalid(edit, rangeText);
        } else {
            MarkInvalid(edit, true);
        }
        return false;
    }
    if (reportedCap && report) {
        reporting_ = true;
        prompts_.ShowMessage(this, ProgramName(), rangeText, MessageIcon::Exclamation);
        reporting_ = false;
    }
    const auto value = static_cast<std::uint32_t>(
        std::min<qlonglong>(parsed, unbounded ? 0xffffffffLL : rule->upper));
    if (edit == ui_->modulesAcrossEdit) {
        job_.modulesAcross = int(value);
    } else if (edit == ui_->modulesDownEdit) {
        job_.modulesDown = int(value);
    } else if (edit == ui_->cropXEdit) {
        job_.crop.x = value;
    } else if (edit == ui_->cropYEdit) {
        job_.crop.y = value;
    } else if (edit == ui_->cropWEdit) {
        job_.crop.width = value;
    } else if (edit == ui_->cropHEdit) {
        job_.crop.height = value;
    } else if (edit == ui_->filterLevelEdit) {
        job_.filter.level = int(value);
    } else if (edit == ui_->moduleWidthEdit) {
        job_.moduleWidth = value;
    } else if (edit == ui_->moduleHeightEdit) {
        job_.moduleHeight = value;
    }
    MarkInvalid(edit, false);
    return true;
}

QString CConvertDlg::FieldValueText(const QLineEdit* edit) const {
    const std::pair<const QLineEdit*, qint64> values[] = {
        {ui_->modulesAcrossEdit, job_.modulesAcross},
        {ui_->modulesDownEdit, job_.modulesDown},
        {ui_->cropXEdit, job_.crop.x},
        {ui_->cropYEdit, job_.crop.y},
        {ui_->cropWEdit, job_.crop.width},
        {ui_->cropHEdit, job_.crop.height},
        {ui_->filterLevelEdit, job_.filter.level},
        {ui_->moduleWidthEdit, job_.moduleWidth},
        {ui_->moduleHeightEdit, job_.moduleHeight}};
    for (const auto& [field, value] : values) {
        if (field == edit) {
            return QString::number(value);
        }
    }
    return {};
}

void CConvertDlg::CommitField(QLineEdit* edit) {
    if (writingValues_ || reporting_ || busy_ || !RuleOf(edit)) {
        return;
    }
    // A field that still shows its value has nothing to commit (a valid one stays unmarked).
    if (edit->text() == FieldValueText(edit) && !edit->property("invalid").toBool()) {
        return;
    }
    if (!TakeField(edit, true, true)) {
        return;
    }
    if (edit == ui_->modulesAcrossEdit || edit == ui_->modulesDownEdit ||
        edit == ui_->moduleWidthEdit || edit == ui_->moduleHeightEdit) {
        OnBoardSideChanged(edit == ui_->modulesAcrossEdit || edit == ui_->moduleWidthEdit);
    } else if (edit == ui_->filterLevelEdit) {
        OnFilterChanged();
    } else {
        const std::array cropEdits{ui_->cropXEdit, ui_->cropYEdit, ui_->cropWEdit, ui_->cropHEdit};
        OnCropEdited(int(std::find(cropEdits.begin(), cropEdits.end(), edit) - cropEdits.begin()));
    }
}

bool CConvertDlg::ReadAllValues() {
    for (const FieldRule& rule : kFieldRules) {
        auto* edit = findChild<QLineEdit*>(QLatin1String(rule.editName));
        // The still-picture filter counts only where it is shown.
        if (edit == ui_->filterLevelEdit && !IsStillFormat(job_.format)) {
            continue;
        }
        if (!TakeField(edit, true, false)) {
            return false;
        }
    }
    job_.filter.enabled = ui_->filterCheck->isChecked();
    return true;
}

void CConvertDlg::WriteAllValues() {
    const bool wasWriting = writingValues_;
    writingValues_ = true;
    SetTextIfChanged(ui_->modulesAcrossEdit, QString::number(job_.modulesAcross));
    SetTextIfChanged(ui_->modulesDownEdit, QString::number(job_.modulesDown));
    SetTextIfChanged(ui_->sourcePathText, job_.sourcePath);
    ShowStatus();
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

void CConvertDlg::OnBoardSideChanged(bool horizontal) {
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
    switch (which) {
    case 0:
        origin(job_.crop.x, job_.crop.width, w);
        break;
    case 1:
        origin(job_.crop.y, job_.crop.height, h);
        break;
    case 2:
        extent(job_.crop.x, job_.crop.width, w);
        break;
    default:
        extent(job_.crop.y, job_.crop.height, h);
        break;
    }
    WriteAllValues();
    preview_->SetCrop(job_.crop.x, job_.crop.y, job_.crop.width, job_.crop.height);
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
    TakeField(ui_->filterLevelEdit, false, true);
    job_.filter.enabled = ui_->filterCheck->isChecked();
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
    // A still has no frame rate.
    ui_->fpsCombo->setEnabled(idle && !IsStillFormat(job_.format));
    ui_->progressBar->setVisible(!idle);
    if (boardView_) {
        boardView_->SetIdle(idle);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui_->statusText, ui_->cropXEdit, ui_->cropYEdit, ui_->cropWEdit, ui_->cropHEdit}) {
        w->setVisible(idle);
    }
    const bool movie = idle && !IsStillFormat(job_.format);
    const bool image = idle && IsStillFormat(job_.format);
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

void CConvertDlg::SetStage(ProgressStage stage, int percent) {
    switch (stage) {
    case ProgressStage::ReadingSource:
        stageText_ = tr("소스를 읽는 중");
        break;
    case ProgressStage::Encoding:
        stageText_ = tr("인코딩 중");
        break;
    case ProgressStage::WritingFrames:
        stageText_ = tr("프레임을 쓰는 중");
        break;
    case ProgressStage::ListingUnits:
        stageText_ = tr("액세스 유닛 목록 작성 중");
        break;
    }
    // The stage's own percentage; the bar shows the whole job.
    ui_->progressBar->setFormat(percent < 0 ? stageText_
                                            : stageText_ + u' ' + QString::number(percent) + u'%');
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
    LoadSourceFile(path);
}

void CConvertDlg::LoadSourceFile(const QString& chosen) {
    if (busy_ || chosen.isEmpty()) {
        return;
    }
    const QString path = QDir::fromNativeSeparators(QFileInfo(chosen).absoluteFilePath());
    const QString fileName = FileNameOfPath(path);
    BeginBusy();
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
    const SourceLoad load =
        LoadSource(path, paths_, *this, LoadScope::AllFrames, this, jobStop_.Token());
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
        // Nothing of the new source stays, whether it was cancelled or refused.
        job_.sourcePath = previousJob.sourcePath;
        job_.format = previousJob.format;
        ui_->progressBar->setValue(0);
        WriteAllValues();
        EndBusy();
        if (!load.cancelled && !jobStop_.StopRequested()) {
            const MessageId message = load.outcome.messageId != MessageId::None
                                          ? load.outcome.messageId
                                          : MessageId::UnsupportedFormat;
            prompts_.ShowMessage(this, ProgramName(), StringText(message),
                                 MessageIcon::Exclamation);
        }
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
    StopProgressCreep();
    infoText_ = SourceInfoLine(media_, StringText(MessageId::SourceWord),
                               StringText(MessageId::SampleWord));
    if (media_.shortRead) {
        infoText_ +=
            QStringLiteral("  ") + ShortReadNote(media_, StringText(MessageId::ShortReadNote));
    }
    GiveBoardSizeToPreview();
    // A new source brings a new crop, whatever the crop fields held.
    for (QLineEdit* edit : {ui_->cropXEdit, ui_->cropYEdit, ui_->cropWEdit, ui_->cropHEdit}) {
        MarkInvalid(edit, false);
    }
    ClearResult();
    ShowSourceKind();
    recentSources_ = WithRecentSource(recentSources_, path);
    WriteAllValues();
    EndBusy();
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

void CConvertDlg::TakeHandedFile(const QString& path) {
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
    if (!path.isEmpty()) {
        LoadSourceFile(path);
    }
}

void CConvertDlg::ShowRecentSources(const QPoint& at) {
    if (busy_ || !ui_->fileButton->isEnabled()) {
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("recentSourcesMenu"));
    menu.setToolTipsVisible(true);
    if (recentSources_.isEmpty()) {
        menu.addAction(tr("최근 소스 없음"))->setEnabled(false);
    }
    for (const QString& path : recentSources_) {
        QAction* item = menu.addAction(FileNameOfPath(path));
        item->setToolTip(QDir::toNativeSeparators(path));
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] { LoadSourceFile(path); });
    }
    menu.exec(at);
}

void CConvertDlg::ShowSourceKind() {
    ui_->sourceGroup->setTitle(IsStillFormat(job_.format) ? tr("소스 그림") : tr("소스 영상 파일"));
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
    if (busy_) {
        return;
    }
    auto showError = [this](MessageId messageId) {
        prompts_.ShowMessage(this, QStringLiteral("Clipvane Error"), StringText(messageId),
                             MessageIcon::Error);
    };
    if (!ReadAllValues()) {
        return;
    }
    if (job_.sourcePath.isEmpty()) {
        prompts_.ShowMessage(this, QStringLiteral("Clipvane Error"),
                             tr("불러온 소스가 없습니다. [파일] 버튼으로 소스를 먼저 "
                                "불러오십시오."),
                             MessageIcon::Error);
        ui_->fileButton->setFocus(Qt::OtherFocusReason);
        return;
    }
    BeginBusy();
    // The source and the format first, then every value of the job, before the Save dialog.
    const ConversionPlan plan = PlanConversion(job_);
    const Outcome checked = plan.outcome ? CheckJob(job_, media_) : plan.outcome;
    if (!checked) {
        EndBusy();
        showError(checked.messageId);
        return;
    }
    const FileRequest request{QString::fromLatin1(plan.format->saveTitle), lastOutputFolder_,
                              plan.suggestedFileName,
                              NameFiltersOf(QString::fromLatin1(plan.format->saveFilter))};
    const QString outputPath = prompts_.AskSaveFileName(this, request);
    if (outputPath.isEmpty()) {
        ClearResult();
        EndBusy();
        return;
    }
    // Neither the source nor a device, FIFO or folder is ever written over.
    if (const Outcome allowed = CheckOutputPath(job_.sourcePath, outputPath); !allowed) {
        EndBusy();
        showError(allowed.messageId);
        return;
    }
    lastOutputFolder_ = outputPath.left(outputPath.size() - FileNameOfPath(outputPath).size() - 1);

    ui_->progressBar->setRange(0, 1000);
    ui_->progressBar->setValue(0);
    ConvertParams params = job_;
    params.outputPath = outputPath;
    WriterContext context{media_, paths_, *this, 0, jobStop_.Token()};
    const ConversionResult result = RunConversion(params, context, WriterOf(plan.format->format));
    if (result.stopped) {
        ClearResult();
        EndBusy();
    } else if (!result.outcome) {
        EndBusy();
        showError(result.outcome.messageId != MessageId::None ? result.outcome.messageId
                                                              : MessageId::ConversionFailed);
    } else {
        QString note = FrameStepNote(params, StringText(MessageId::FrameStepNote));
        ShowResult(outputPath, result.outputKb, note);
        lastConvertedFile_ = outputPath;
        WriteAllValues();
        boardView_->OutputWritten(outputPath, QSize(static_cast<int>(params.moduleWidth),
                                                    static_cast<int>(params.moduleHeight)));
        EndBusy();
    }
}

// --- busy and idle ---

void CConvertDlg::BeginBusy() {
    busy_ = true;
    jobStop_ = StopSource();
    QWidget* focus = focusWidget();
    focusBeforeBusy_ = focus && focus != cancelButton_ ? focus : nullptr;
    stageText_.clear();
    ui_->progressBar->setFormat(QString());
    // The only control that acts on the job takes the focus before the others go, so the focus
    // passes through no field (which would commit it) and Enter never reaches the USB button.
    cancelButton_->show();
    cancelButton_->setFocus(Qt::OtherFocusReason);
    EnableJobControls(false);
}

void CConvertDlg::EndBusy() {
    EnableJobControls(true);
    QWidget* back = focusBeforeBusy_;
    if (!back || !back->isVisible() || !back->isEnabled() || back == ui_->usbButton ||
        job_.sourcePath.isEmpty()) {
        back = ui_->fileButton;
    }
    back->setFocus(Qt::OtherFocusReason);
    cancelButton_->hide();
    busy_ = false;
    if (closeWhenStopped_) {
        closeWhenStopped_ = false;
        // Leave the job's handler first, then close as the operator asked.
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
    }
}

void CConvertDlg::AskToStop(bool thenClose) {
    if (!busy_ || jobStop_.StopRequested()) {
        return;
    }
    if (prompts_.AskYesNo(this, ProgramName(), tr("변환을 중지할까요?"))) {
        closeWhenStopped_ = thenClose;
        if (loading_) {
            CancelLoad();
        } else {
            jobStop_.RequestStop();
        }
    }
}

void CConvertDlg::OnCancel() {
    if (loading_) {
        CancelLoad();
    } else if (busy_) {
        jobStop_.RequestStop();
    }
}

void CConvertDlg::reject() {
    if (busy_) {
        AskToStop(true);
        return;
    }
    QDialog::reject();
}

void CConvertDlg::CloseStoppingJob() {
    if (!busy_) {
        QDialog::reject();
        return;
    }
    closeWhenStopped_ = true;
    jobStop_.RequestStop(); // a load's tools as much as a conversion's
}

// --- the result line ---

void CConvertDlg::ShowResult(const QString& outputPath, qint64 outputKb, const QString& note) {
    resultOutput_ = outputPath;
    resultKb_ = outputKb;
    resultNote_ = note;
    statusText_ = ConversionStatusLine(outputPath, outputKb);
}

void CConvertDlg::ClearResult() {
    resultOutput_.clear();
    statusText_ = QStringLiteral("Ready");
    ShowStatus();
}

// "Done: NAME — SIZE KB" with the name elided in the middle so that it, the size and the
// link fit the line.
void CConvertDlg::ShowStatus() {
    QLabel* label = ui_->statusText;
    if (resultOutput_.isEmpty()) {
        label->setTextFormat(Qt::PlainText);
        SetTextIfChanged(label, statusText_);
        label->setToolTip(QString());
        return;
    }
    const QString link = tr("폴더 열기");
    QString size = QStringLiteral(" \u2014 %1 KB").arg(resultKb_);
    if (!resultNote_.isEmpty()) {
        size += QStringLiteral("  ") + resultNote_;
    }
    const QString done = tr("완료: %1").arg(QString());
    const QFontMetrics metrics(label->font());
    const int room =
        label->width() - metrics.horizontalAdvance(done + size + QStringLiteral("   ") + link);
    const QString name =
        metrics.elidedText(FileNameOfPath(resultOutput_), Qt::ElideMiddle, std::max(room, 0));
    const QString folder = QFileInfo(resultOutput_).absolutePath();
    label->setTextFormat(Qt::RichText);
    SetTextIfChanged(label, tr("완료: %1").arg(name.toHtmlEscaped() + size) +
                                QStringLiteral("&nbsp;&nbsp;&nbsp;<a href=\"%1\">%2</a>")
                                    .arg(QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded),
                                         link.toHtmlEscaped()));
    label->setToolTip(QDir::toNativeSeparators(resultOutput_));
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
    if (busy_) {
        return;
    }
    languageChoice_ = languageChoice;
    StoreLanguageChoice(*OpenClipvaneSettings(), languageChoice);
    prompts_.ShowMessage(this, ProgramName(), tr("선택한 언어로 Clipvane을 다시 시작합니다."),
                         MessageIcon::Information);
    done(kLanguageChangedResult);
}

void CConvertDlg::ShowAbout() {
    CAboutDlg about(this);
    about.exec();
}

// Enter commits the field it is pressed in (the field handles that itself) and never closes
// the window; Escape asks to stop a running job and does nothing while idle.
void CConvertDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        if (loading_) {
            CancelLoad(); // the window stays; the load ends and the previous source comes back
        } else if (busy_) {
            AskToStop(false);
        }
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

namespace {

// The one local file a drag or drop carries, or empty.
QString DroppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls()[0].isLocalFile()) {
        return {};
    }
    return data->urls()[0].toLocalFile();
}

} // namespace

void CConvertDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (!busy_ && !DroppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CConvertDlg::dropEvent(QDropEvent* event) {
    const QString path = DroppedFile(event->mimeData());
    if (busy_ || path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // Loading runs tools; let the drop finish first.
    QTimer::singleShot(0, this, [this, path] { LoadSourceFile(path); });
}
