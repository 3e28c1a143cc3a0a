/*
 * Edits the options of a text source in a form and shows the outcome live. The constructor builds
 * the controls, fills them from the given design and refreshes once; after that a change in a
 * control leads to Refresh. Refresh reads the controls back through Design, makes a new TextClip
 * and takes from it the summary, the preview picture and whether OK is open. The controls
 * themselves hold the options, except that fontFamily_, while not empty, overrides the font combo.
 */
#include "ui/textdlg.h"

#include "engine/text/textcheck.h"
#include "engine/text/textclip.h"
#include "engine/text/textfont.h"
#include "ui/boarddotswnd.h"
#include "widgets/dialogfont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The first line of the message, shortened for a one-line display.
QString Headline(const QString& message) {
    QString line = message.section(u'\n', 0, 0).trimmed();
    constexpr int kShown = 24;
    // A line of 24 characters stays whole; one of 25 becomes its first 23 and the ellipsis, 24
    // again.
    if (line.size() > kShown) {
        line = line.left(kShown - 1) + QChar(0x2026);
    }
    return line;
}

// The validator lets unfinished input such as # or #FF0 stand, so a field can hold text that is
// not yet a colour; Refresh tests for that with ParseTextColour.
QLineEdit* ColourEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("#[0-9A-Fa-f]{0,6}")), edit));
    edit->setMaxLength(7);
    return edit;
}

} // namespace

QString TextInfoLine(const TextDesign& design, const TextClip& clip) {
    const QString message = Headline(design.message);
    if (design.motion == TextMotion::Still) {
        return CTextDlg::tr("텍스트: '%1' — %2 px").arg(message).arg(clip.FontPixelSize());
    }
    return CTextDlg::tr("텍스트: '%1' — %2초, %3 px/s")
        .arg(message)
        .arg(clip.Seconds(), 0, 'f', 1)
        .arg(design.speed);
}

// The order matters: Build creates the controls that the later calls use, and it already needs
// board_ for the size range and the preview's shape. SetControls works with signals blocked, so
// the first summary, picture and OK state come from the Refresh at the end.
CTextDlg::CTextDlg(const TextDesign& design, QSize board, QSize moduleSize, int fps,
                   QWidget* parent)
    : QDialog(parent), board_(board), fps_(fps) {
    setObjectName(QStringLiteral("CTextDlg"));
    setFont(DialogFont());
    setWindowTitle(tr("텍스트"));
    Build();
    preview_->SetModuleSize(moduleSize);
    SetControls(design);
    Refresh();
}

CTextDlg::~CTextDlg() = default;

void CTextDlg::Build() {
    auto* form = new QFormLayout;
    // Gives a control its form row. The label's buddy lets the caption's shortcut focus the
    // control, and the accessible name is the caption without its &, so 문구(&M) becomes 문구(M).
    const auto add = [&](QWidget* control, const QString& caption, const QString& description) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(control);
        control->setAccessibleName(QString(caption).remove(u'&'));
        control->setAccessibleDescription(description);
        control->setToolTip(description);
        form->addRow(label, control);
    };

    message_ = new QPlainTextEdit(this);
    message_->setObjectName(QStringLiteral("messageEdit"));
    // Otherwise Tab would be typed into the message and could not move the focus on from it.
    message_->setTabChangesFocus(true);
    message_->setFixedHeight(message_->fontMetrics().lineSpacing() * 4);
    add(message_, tr("문구(&M)"), tr("보드에 보일 문구입니다. 여러 줄도 됩니다(최대 2000자)."));

    font_ = new QFontComboBox(this);
    font_->setObjectName(QStringLiteral("fontCombo"));
    add(font_, tr("글꼴(&F)"), tr("설치된 글꼴입니다. 기본은 한글이 있는 나눔고딕입니다."));

    size_ = new QSpinBox(this);
    size_->setObjectName(QStringLiteral("sizeSpin"));
    // The range starts at 0 because a spin box shows its special text at its minimum: 0 reads as
    // the fit-to-board choice. A size can be at most the board's height.
    size_->setRange(0, board_.height());
    size_->setSpecialValueText(tr("보드에 맞춤"));
    size_->setSuffix(QStringLiteral(" px"));
    add(size_, tr("크기(&S)"), tr("글자 크기(보드 픽셀)입니다. 0이면 보드 높이에 맞춥니다."));

    bold_ = new QCheckBox(tr("굵게(&B)"), this);
    bold_->setObjectName(QStringLiteral("boldCheck"));
    smooth_ = new QCheckBox(tr("부드럽게(&A)"), this);
    smooth_->setObjectName(QStringLiteral("smoothCheck"));
    smooth_->setToolTip(tr("글자 가장자리를 부드럽게 합니다. 끄면 모든 점이 글자, 테두리, "
                           "배경 색 가운데 하나입니다."));
    smooth_->setAccessibleDescription(smooth_->toolTip());
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(bold_);
    styleRow->addWidget(smooth_);
    styleRow->addStretch();
    // The check boxes carry their own captions, so their row has an empty label and does not go
    // through add.
    form->addRow(QString(), styleRow);

    color_ = ColourEdit(this, "colorEdit");
    add(color_, tr("글자 색(&C)"), tr("글자 색입니다(#RRGGBB)."));
    background_ = ColourEdit(this, "backgroundEdit");
    add(background_, tr("배경 색(&G)"), tr("배경 색입니다(#RRGGBB)."));

    outline_ = new QSpinBox(this);
    outline_->setObjectName(QStringLiteral("outlineSpin"));
    outline_->setRange(0, kTextOutlineMax);
    outline_->setSuffix(QStringLiteral(" px"));
    add(outline_, tr("테두리(&O)"), tr("글자 둘레의 테두리 두께입니다(0에서 2 픽셀)."));
    outlineColor_ = ColourEdit(this, "outlineColorEdit");
    add(outlineColor_, tr("테두리 색(&L)"), tr("테두리 색입니다(#RRGGBB)."));

    // Each item carries its enum value as data. SetControls and Design go by that data and not by
    // the index, so items can be reordered without changing what a design means; the motion combo
    // works the same way.
    align_ = new QComboBox(this);
    align_->setObjectName(QStringLiteral("alignCombo"));
    align_->addItem(tr("왼쪽"), static_cast<int>(TextAlign::Left));
    align_->addItem(tr("가운데"), static_cast<int>(TextAlign::Center));
    align_->addItem(tr("오른쪽"), static_cast<int>(TextAlign::Right));
    add(align_, tr("정렬(&N)"), tr("줄을 보드 안에서 어디에 둘지입니다."));

    motion_ = new QComboBox(this);
    motion_->setObjectName(QStringLiteral("motionCombo"));
    motion_->addItem(tr("멈춤"), static_cast<int>(TextMotion::Still));
    motion_->addItem(tr("왼쪽으로 흐름"), static_cast<int>(TextMotion::ScrollLeft));
    motion_->addItem(tr("위로 흐름"), static_cast<int>(TextMotion::ScrollUp));
    add(motion_, tr("움직임(&T)"),
        tr("멈춘 글자는 그림 형식으로, 흐르는 글자는 영상 형식으로 저장합니다."));

    speed_ = new QSpinBox(this);
    speed_->setObjectName(QStringLiteral("speedSpin"));
    speed_->setRange(kTextSpeedMin, kTextSpeedMax);
    speed_->setSuffix(QStringLiteral(" px/s"));
    add(speed_, tr("속도(&P)"), tr("흐르는 속도입니다(초당 1에서 500 보드 픽셀)."));
    repeat_ = new QSpinBox(this);
    repeat_->setObjectName(QStringLiteral("repeatSpin"));
    repeat_->setRange(1, kTextRepeatMax);
    add(repeat_, tr("반복(&R)"), tr("흐름을 몇 번 되풀이할지입니다."));
    duration_ = new QDoubleSpinBox(this);
    duration_->setObjectName(QStringLiteral("durationSpin"));
    duration_->setRange(0.1, kTextClipSecondsMax);
    duration_->setDecimals(1);
    duration_->setSuffix(tr("초"));
    add(duration_, tr("길이(&D)"), tr("멈춘 글자를 영상 형식으로 보일 시간입니다."));

    preview_ = new CBoardDotsWnd(this);
    preview_->setObjectName(QStringLiteral("textPreview"));
    preview_->setAccessibleName(tr("보드 미리 보기"));
    // The board's shape is fitted into 480 x 160 and then raised to at least 240 x 60. A 64 x 32
    // board gives 320 x 160; a 320 x 16 board fits as 480 x 24 and is raised to 480 x 60.
    preview_->setMinimumSize(
        board_.scaled(QSize(480, 160), Qt::KeepAspectRatio).expandedTo(QSize(240, 60)));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summaryText"));
    summary_->setWordWrap(true);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(tr("확인"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(tr("취소"));
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(preview_, 1);
    layout->addWidget(summary_);
    layout->addWidget(buttons_);

    const auto refresh = [this] { Refresh(); };
    connect(message_, &QPlainTextEdit::textChanged, this, refresh);
    // A font picked here replaces the kept family. fontFamily_ must be cleared before Refresh,
    // since Design prefers it to the combo's font while it is not empty.
    connect(font_, &QFontComboBox::currentFontChanged, this, [this] {
        fontFamily_.clear();
        Refresh();
    });
    for (QSpinBox* spin : {size_, outline_, speed_, repeat_}) {
        connect(spin, &QSpinBox::valueChanged, this, refresh);
    }
    connect(duration_, &QDoubleSpinBox::valueChanged, this, refresh);
    for (QCheckBox* check : {bold_, smooth_}) {
        connect(check, &QCheckBox::toggled, this, refresh);
    }
    for (QLineEdit* edit : {color_, background_, outlineColor_}) {
        connect(edit, &QLineEdit::textChanged, this, refresh);
    }
    for (QComboBox* combo : {align_, motion_}) {
        connect(combo, &QComboBox::currentIndexChanged, this, refresh);
    }
}

void CTextDlg::SetControls(const TextDesign& design) {
    // The blockers last until the function returns. Without them the setters would run Refresh on
    // a mix of old and new options, making a clip each time.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(message_),  QSignalBlocker(font_),         QSignalBlocker(size_),
        QSignalBlocker(bold_),     QSignalBlocker(color_),        QSignalBlocker(background_),
        QSignalBlocker(outline_),  QSignalBlocker(outlineColor_), QSignalBlocker(align_),
        QSignalBlocker(motion_),   QSignalBlocker(speed_),        QSignalBlocker(repeat_),
        QSignalBlocker(duration_), QSignalBlocker(smooth_)};
    message_->setPlainText(design.message);
    const TextFamilyChoice family = ChooseTextFamily(design.fontFamily);
    font_->setCurrentFont(QFont(family.family));
    // With a note, the combo may show another family than the design's own. The design's name is
    // then kept, so that OK without a new font choice returns the name that came in and not the
    // one shown.
    fontFamily_ = family.note.isEmpty() ? QString() : design.fontFamily;
    size_->setValue(design.sizePx);
    bold_->setChecked(design.bold);
    color_->setText(TextColourName(design.color));
    background_->setText(TextColourName(design.background));
    outline_->setValue(design.outline);
    outlineColor_->setText(TextColourName(design.outlineColor));
    align_->setCurrentIndex(align_->findData(static_cast<int>(design.align)));
    motion_->setCurrentIndex(motion_->findData(static_cast<int>(design.motion)));
    speed_->setValue(design.speed);
    repeat_->setValue(design.repeat);
    duration_->setValue(design.durationSeconds);
    smooth_->setChecked(design.smooth);
}

TextDesign CTextDlg::Design() const {
    TextDesign design;
    design.message = message_->toPlainText();
    design.fontFamily = fontFamily_.isEmpty() ? font_->currentFont().family() : fontFamily_;
    design.sizePx = size_->value();
    design.bold = bold_->isChecked();
    // A colour being typed keeps the one before it.
    design.color = ParseTextColour(color_->text()).value_or(design.color);
    design.background = ParseTextColour(background_->text()).value_or(design.background);
    design.outline = outline_->value();
    design.outlineColor = ParseTextColour(outlineColor_->text()).value_or(design.outlineColor);
    design.align = static_cast<TextAlign>(align_->currentData().toInt());
    design.motion = static_cast<TextMotion>(motion_->currentData().toInt());
    design.speed = speed_->value();
    design.repeat = repeat_->value();
    design.durationSeconds = duration_->value();
    design.smooth = smooth_->isChecked();
    return design;
}

void CTextDlg::Refresh() {
    const TextDesign design = Design();
    const bool scroll = design.motion != TextMotion::Still;
    // Speed and repeat matter to a scrolling text and duration to a still one. The closed fields
    // keep their values, which still go into Design, so switching the motion back and forth loses
    // nothing.
    speed_->setEnabled(scroll);
    repeat_->setEnabled(scroll);
    duration_->setEnabled(!scroll);
    outlineColor_->setEnabled(design.outline > 0);
    // Design puts a valid colour in place of an unfinished one, so its result cannot tell whether
    // the fields are complete; their texts are parsed here for that.
    const bool coloursWhole = ParseTextColour(color_->text()) &&
                              ParseTextColour(background_->text()) &&
                              ParseTextColour(outlineColor_->text());
    const TextClip clip(design, board_, fps_, scroll);
    QString summary;
    // Unfinished colours are reported ahead of the clip's own error. Both of these branches leave
    // the preview alone, so the last picture that could be made stays on show while the user
    // types.
    if (!coloursWhole) {
        summary = tr("색은 #RRGGBB로 입력하십시오.");
    } else if (!clip.Status()) {
        summary = clip.Status().detail;
    } else {
        summary = TextInfoLine(design, clip);
        if (!clip.FontNote().isEmpty()) {
            summary += u'\n' + clip.FontNote();
        }
        preview_->SetPicture(clip.Frame(clip.ThumbnailFrame()));
    }
    summary_->setText(summary);
    summary_->setAccessibleName(summary);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(coloursWhole && bool(clip.Status()));
}

// The picture comes from the last Refresh that succeeded, so while OK is closed it can be older
// than what Design returns.
const QImage& CTextDlg::PreviewPicture() const {
    return preview_->Picture();
}

QString CTextDlg::Summary() const {
    return summary_->text();
}
