/*
 * Turns the controls' template rectangles into pixels and then adjusts the placed controls. It is
 * to run once per dialog: the pixel rectangles overwrite the template ones, so a second run would
 * scale them again.
 */
#include "ui/dialoglayout.h"

#include "ui/updowncontrol.h"
#include "widgets/dialogunits.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace {

constexpr int kLargestPreviewWidth = 320;
constexpr int kLargestPreviewHeight = 240;

DialogBaseUnits UnitsHoldingPreview(const QFont& font, const QRect& previewUnits, int frame) {
    // Each axis grows by itself, one unit at a time, from the font's own units; the frame is taken
    // off twice, once for each side.
    DialogBaseUnits units = BaseUnitsOf(font);
    while (FromDialogUnits(previewUnits, units).width() - 2 * frame < kLargestPreviewWidth) {
        ++units.x;
    }
    while (FromDialogUnits(previewUnits, units).height() - 2 * frame < kLargestPreviewHeight) {
        ++units.y;
    }
    return units;
}

template <typename T> QList<T*> ChildrenOf(QWidget* dialog) {
    return dialog->findChildren<T*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void PlaceTemplateControls(QWidget* dialog, const QFrame* preview, QSize templateSize) {
    // Measured before the loop below, while the preview's geometry is still in dialog units.
    const DialogBaseUnits units =
        UnitsHoldingPreview(dialog->font(), preview->geometry(), preview->frameWidth());
    for (QWidget* child : ChildrenOf<QWidget>(dialog)) {
        if (!qobject_cast<UpDownControl*>(child)) {
            child->setGeometry(FromDialogUnits(child->geometry(), units));
        }
    }
    dialog->setFixedSize(FromDialogUnits(QRect(QPoint(0, 0), templateSize), units).size());
    for (QWidget* w : ChildrenOf<QWidget>(dialog)) {
        const auto* label = qobject_cast<QLabel*>(w);
        // Centred and empty labels keep their size; growing to the right would move a centred text
        // off its middle.
        const bool fixedText =
            (label && !label->text().isEmpty() && !(label->alignment() & Qt::AlignHCenter)) ||
            qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
        if (fixedText && w->sizeHint().width() > w->width()) {
            w->resize(w->sizeHint().width(), w->height());
        }
    }
    // Group boxes frame the controls drawn over them; they must not take their clicks.
    for (QGroupBox* group : ChildrenOf<QGroupBox>(dialog)) {
        group->lower();
    }
    // One validator, owned by the dialog, serves all the edits; its pattern also accepts an empty
    // text, so a field can be cleared.
    const auto digitsOnly = new QRegularExpressionValidator(QRegularExpression("[0-9]*"), dialog);
    for (QLineEdit* edit : ChildrenOf<QLineEdit>(dialog)) {
        edit->setValidator(digitsOnly);
        edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (QLabel* label : ChildrenOf<QLabel>(dialog)) {
        label->setAutoFillBackground(true);
    }
}
