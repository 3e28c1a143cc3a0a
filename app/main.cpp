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
    // clipvane [FILE]: the file is loaded as the source.
    const QStringList arguments = QCoreApplication::arguments();
    return converter.Run(arguments.size() > 1 ? arguments[1] : QString());
}
