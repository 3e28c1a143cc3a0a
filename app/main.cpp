// clipvane: the converter window.
#include "app/converterapp.h"
#include "widgets/prompts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Lets the desktop match the window to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.clipvane.Clipvane"));
    WidgetPrompts prompts;
    CConverterApp converter(prompts, ResolveToolPathsForThisProgram());
    // clipvane [FILE | --view FILE]: a source to load, or a board file to play.
    return converter.Start(QCoreApplication::arguments().mid(1));
}
