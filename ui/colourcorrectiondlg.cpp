/*
 * Lets the operator edit a colour correction and see its effect at once. The constructor copies
 * the given values into the widgets, which from then on are the only place they are held. A change
 * of any widget runs Changed, which collects the values through Correction and passes them to the
 * swatch strip; the strip rebuilds its lookup table and repaints. The caller's correction is never
 * written to, so after OK the result has to be fetched with Correction.
 */
#include "ui/colourcorrectiondlg.h"

#include "engine/board/jobcheck.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A grey ramp, the primaries and their mixes, and a skin tone.
constexpr QRgb kSwatches[] = {0xff202020, 0xff404040, 0xff606060, 0xff808080, 0xffa0a0a0,
                              0xffc0c0c0, 0xffe0e0e0, 0xffffffff, 0xffff0000, 0xff00ff00,
                              0xff0000ff, 0xffffff00, 0xff00ffff, 0xffff00ff, 0xffe0a080};
constexpr int kSwatchSide = 20;

// Only marked for translation here; ChannelRow looks the texts up when it runs, under the same
// context name. The order red, green, blue must match kChannelKeys and the channel index of the
// correction.
const char* const kChannelNames[] = {QT_TRANSLATE_NOOP("ColourCorrectionDlg", "빨강"),
                                     QT_TRANSLATE_NOOP("ColourCorrectionDlg", "초록"),
                                     QT_TRANSLATE_NOOP("ColourCorrectionDlg", "파랑")};
constexpr const char* kChannelKeys[] = {"Red", "Green", "Blue"};

// Three spin boxes side by side, named "<prefix>Red" and so on.
template <typename Spin>
QHBoxLayout* ChannelRow(std::array<Spin*, 3>& spins, const char* prefix, const QString& what,
                        QWidget* parent) {
    // The boxes belong to the parent, and `spins` receives plain pointers to them. Ranges and
    // values are left to the caller, as they differ between the rows.
    auto* row = new QHBoxLayout;
    for (int channel = 0; channel < 3; ++channel) {
        auto* spin = new Spin(parent);
        // Built from the untranslated keys, so the names are the same in every language: "gamma"
        // and channel 0 give "gammaRedSpin".
        spin->setObjectName(QLatin1String(prefix) + QLatin1String(kChannelKeys[channel]) +
                            QStringLiteral("Spin"));
        spin->setAccessibleName(ColourCorrectionDlg::tr("%1 %2").arg(
            QCoreApplication::translate("ColourCorrectionDlg", kChannelNames[channel]), what));
        row->addWidget(spin);
        spins[channel] = spin;
    }
    return row;
}

} // namespace

CorrectionSwatches::CorrectionSwatches(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("correctionSwatches"));
    setAccessibleName(tr("보정 전과 후의 색"));
    // Fixed both ways, so the form cannot stretch the strip beyond the swatches that paintEvent
    // draws.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CorrectionSwatches::SetCorrection(const ColourCorrection& correction) {
    // The table is built once for each change, so that painting only has to look colours up.
    lut_ = ColourLut(correction);
    update();
}

std::span<const QRgb> CorrectionSwatches::Colours() {
    return kSwatches;
}

QSize CorrectionSwatches::sizeHint() const {
    // Two rows of squares: 15 colours of 20 pixels make 300 x 40.
    return {kSwatchSide * static_cast<int>(std::size(kSwatches)), 2 * kSwatchSide};
}

void CorrectionSwatches::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (std::size_t i = 0; i < std::size(kSwatches); ++i) {
        // Each colour takes one column: the fourth starts at x 60, with the plain colour in rows 0
        // to 19 and the corrected one in rows 20 to 39.
        const int x = static_cast<int>(i) * kSwatchSide;
        painter.fillRect(x, 0, kSwatchSide, kSwatchSide, QColor(kSwatches[i]));
        painter.fillRect(x, kSwatchSide, kSwatchSide, kSwatchSide,
                         QColor(lut_.Apply(kSwatches[i])));
    }
}

ColourCorrectionDlg::ColourCorrectionDlg(const ColourCorrection& correction, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ColourCorrectionDlg"));
    setWindowTitle(tr("보드 색 보정"));
    enabled_ = new QCheckBox(tr("이 보드의 색을 보정합니다"), this);
    enabled_->setObjectName(QStringLiteral("correctionCheck"));
    enabled_->setToolTip(tr("보드가 스스로 보정하지 않을 때만 켜십시오"));
    enabled_->setAccessibleDescription(enabled_->toolTip());

    auto* form = new QFormLayout;
    form->addRow(enabled_);
    form->addRow(tr("감마"), ChannelRow(gamma_, "gamma", tr("감마"), this));
    brightness_ = new QSpinBox(this);
    brightness_->setObjectName(QStringLiteral("brightnessSpin"));
    // The range has to be set before the value further down: a QSpinBox starts with 0 to 99 and
    // would cut a value of 120 to 99.
    brightness_->setRange(kBrightnessMin, kBrightnessMax);
    brightness_->setSuffix(QStringLiteral(" %"));
    brightness_->setAccessibleName(tr("밝기"));
    form->addRow(tr("밝기"), brightness_);
    form->addRow(tr("화이트 밸런스"), ChannelRow(white_, "white", tr("이득"), this));
    for (int channel = 0; channel < 3; ++channel) {
        // Here too range and decimals come before the value, since setValue clamps and rounds to
        // what is set at that time. A gamma of 2.222 is therefore held, and later returned, as
        // 2.22, and a value outside the range comes back as the nearest limit.
        gamma_[channel]->setRange(kGammaMin, kGammaMax);
        gamma_[channel]->setDecimals(2);
        gamma_[channel]->setSingleStep(0.05);
        gamma_[channel]->setValue(correction.gamma[channel]);
        white_[channel]->setRange(kWhiteGainMin, kWhiteGainMax);
        white_[channel]->setSuffix(QStringLiteral(" %"));
        white_[channel]->setValue(correction.white[channel]);
    }
    brightness_->setValue(correction.brightness);
    enabled_->setChecked(correction.enabled);
    swatches_ = new CorrectionSwatches(this);
    form->addRow(tr("전 / 후"), swatches_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Connected only after the values are set and the swatches exist: an earlier signal would run
    // Changed while swatches_ is still null. The single call at the end then brings the boxes and
    // the strip in line with the starting values.
    connect(enabled_, &QCheckBox::toggled, this, &ColourCorrectionDlg::Changed);
    connect(brightness_, &QSpinBox::valueChanged, this, &ColourCorrectionDlg::Changed);
    for (int channel = 0; channel < 3; ++channel) {
        connect(gamma_[channel], &QDoubleSpinBox::valueChanged, this,
                &ColourCorrectionDlg::Changed);
        connect(white_[channel], &QSpinBox::valueChanged, this, &ColourCorrectionDlg::Changed);
    }
    Changed();
}

ColourCorrection ColourCorrectionDlg::Correction() const {
    ColourCorrection c;
    // The numbers are returned even when the switch is off, so turning the correction off does not
    // lose them.
    c.enabled = enabled_->isChecked();
    for (int channel = 0; channel < 3; ++channel) {
        c.gamma[channel] = gamma_[channel]->value();
        c.white[channel] = white_[channel]->value();
    }
    c.brightness = brightness_->value();
    return c;
}

void ColourCorrectionDlg::Changed() {
    const bool on = enabled_->isChecked();
    // Finds the three gamma boxes, the brightness and the three gains by their common base class,
    // so a spin box added later follows the switch too. The check box is not among them and stays
    // usable.
    for (QWidget* w : findChildren<QAbstractSpinBox*>()) {
        w->setEnabled(on);
    }
    // Done when the switch is toggled as well, since its state is part of the correction the table
    // is built from.
    swatches_->SetCorrection(Correction());
}
