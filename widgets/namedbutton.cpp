/*
 * Builds a button that tests and accessibility tools can find, leaving its placement to the
 * caller.
 */
#include "widgets/namedbutton.h"

#include <QPushButton>

QPushButton* MakeNamedButton(QWidget* parent, const QString& text, const char* objectName) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setAccessibleName(text);
    button->setAutoDefault(false);
    return button;
}
