#pragma once

#include "engine/text/textdesign.h"

#include <QDialog>
#include <QImage>
#include <QSize>

class CBoardDotsWnd;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class TextClip;

// The Text dialog: every option of a text source, with the text as the board shows it (one dot
// per board pixel) following each change. OK is open only while the text can be made.
class CTextDlg final : public QDialog {
    Q_OBJECT
public:
    // For a board of `board` pixels in modules of `moduleSize`, at `fps`.
    CTextDlg(const TextDesign& design, QSize board, QSize moduleSize, int fps,
             QWidget* parent = nullptr);
    ~CTextDlg() override;

    // The options as the controls hold them.
    TextDesign Design() const;
    // The preview's picture: the frame that shows the text best.
    const QImage& PreviewPicture() const;
    // What the clip is ("Text: 'SALE 50 %' — 12.4 s at 40 px/s"), or why it cannot be made.
    QString Summary() const;

private:
    void Build();
    void SetControls(const TextDesign& design);
    void Refresh();

    QSize board_;
    int fps_;
    QPlainTextEdit* message_ = nullptr;
    QFontComboBox* font_ = nullptr;
    QSpinBox* size_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QLineEdit* color_ = nullptr;
    QLineEdit* background_ = nullptr;
    QSpinBox* outline_ = nullptr;
    QLineEdit* outlineColor_ = nullptr;
    QComboBox* align_ = nullptr;
    QComboBox* motion_ = nullptr;
    QSpinBox* speed_ = nullptr;
    QSpinBox* repeat_ = nullptr;
    QDoubleSpinBox* duration_ = nullptr;
    QCheckBox* smooth_ = nullptr;
    CBoardDotsWnd* preview_ = nullptr;
    QLabel* summary_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    QString fontFamily_; // the family of the design the dialog came with, when not installed
};

// The information line of a text source: "텍스트: 'SALE 50 %' — 12.4초, 40 px/s" in Korean,
// "Text: 'SALE 50 %' — 12.4 s at 40 px/s" in English; a still text shows its size.
QString TextInfoLine(const TextDesign& design, const TextClip& clip);
