// clipvane: the converter window.
#include "app/converterapp.h"
#include "widgets/prompts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    WidgetPrompts prompts;
    CConverterApp converter(prompts, ResolveToolPathsForThisProgram());
    return converter.Run();
}
