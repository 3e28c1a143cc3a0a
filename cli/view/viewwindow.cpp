/*
 * Creates the application object, then runs the board view as a modal dialog on top of it; the
 * first choice decides whether the second can work.
 */
#include "cli/view/viewwindow.h"

#include "cli/failure.h"
#include "engine/base/toolpaths.h"
#include "ui/boardviewdlg.h"

#include <QApplication>

#include <cstdio>

std::unique_ptr<QCoreApplication> MakeCliApplication(int& argc, char** argv, bool widgets) {
    if (widgets) {
        return std::make_unique<QApplication>(argc, argv);
    }
    return std::make_unique<QCoreApplication>(argc, argv);
}

int RunViewWindow(const QString& path, QSize moduleSize) {
    // Building a widget without a QApplication aborts the process, so its kind is checked before
    // the dialog exists.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return Failed(QStringLiteral("view needs a display; none is named (DISPLAY, "
                                     "WAYLAND_DISPLAY or QT_QPA_PLATFORM)"));
    }
    CBoardViewDlg view;
    view.SetModuleSize(moduleSize);
    view.show();
    view.OpenFile(path, ResolveToolPathsForThisProgram().ffmpegPath);
    // A problem is printed, but the window still opens and the result stays 0.
    const QString problem = view.Movie().FirstProblem();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "problem: %s\n", qPrintable(problem));
    }
    view.exec();
    return 0;
}
