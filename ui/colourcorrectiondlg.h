#pragma once

#include "engine/picture/colourcorrection.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <span>

class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;

// A strip of colour swatches as the board shows them: the colours as they are above, through the
// correction below.
class CorrectionSwatches final : public QWidget {
    Q_OBJECT
public:
    explicit CorrectionSwatches(QWidget* parent = nullptr);
    void SetCorrection(const ColourCorrection& correction);
    // The colours drawn, left to right.
    static std::span<const QRgb> Colours();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColourLut lut_;
};

// The board's colour correction: the switch, gamma (one per channel), brightness, the three
// gains of the white balance, and the swatches before and after. The ranges are CheckJob's.
class ColourCorrectionDlg final : public QDialog {
    Q_OBJECT
public:
    explicit ColourCorrectionDlg(const ColourCorrection& correction, QWidget* parent = nullptr);
    ColourCorrection Correction() const;

private:
    void Changed();

    QCheckBox* enabled_ = nullptr;
    std::array<QDoubleSpinBox*, 3> gamma_{};
    QSpinBox* brightness_ = nullptr;
    std::array<QSpinBox*, 3> white_{};
    CorrectionSwatches* swatches_ = nullptr;
};
