/*
 * Builds a small fixed-size box whose children sit at set places rather than in a layout. Place
 * turns each rectangle from dialog units into pixels by the dialog's font, so the box scales with
 * its text. The constructor does all the setup, and the button closes the dialog through accept.
 */
#include "widgets/aboutdlg.h"

#include "clipvane/version.h"
#include "widgets/dialogfont.h"
#include "widgets/dialogunits.h"
#include "widgets/programicon.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The about box's template, in dialog units.
QRect Place(const QFont& font, int x, int y, int w, int h) {
    return FromDialogUnits(QRect(x, y, w, h), BaseUnitsOf(font));
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    // Comes before the first Place call, because font() is what the rectangles are scaled by.
    setFont(DialogFont());
    setWindowTitle(tr("Clipvane 정보"));
    setWindowIcon(ProgramIcon());
    const QFont& m = font();

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("iconLabel"));
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    icon->setGeometry(Place(m, 11, 14, 21, 20));
    icon->setAlignment(Qt::AlignCenter);

    auto* version = new QLabel(tr("Clipvane 버전 %1").arg(QStringLiteral(CLIPVANE_VERSION)), this);
    version->setObjectName(QStringLiteral("versionLabel"));
    version->setGeometry(Place(m, 40, 18, 119, 10));

    auto* ok = new QPushButton(tr("확인"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(Place(m, 178, 14, 50, 16));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(Place(m, 0, 0, 235, 48).size());
}
