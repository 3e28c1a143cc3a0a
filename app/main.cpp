// clipvane: the converter window.
#include "app/converterapp.h"
#include "widgets/prompts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    WidgetPrompts prompts;
    CConverterApp converter(prompts, ResolveToolPathsForThisProgram());
    // clipvane [FILE]: the file is loaded as the source.
    const QStringList arguments = QCoreApplication::arguments();
    return converter.Run(arguments.size() > 1 ? arguments[1] : QString());
}
