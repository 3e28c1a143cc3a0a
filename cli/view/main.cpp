#include "cli/dispatch.h"
#include "cli/runworkfolder.h"
#include "cli/textcommand.h"
#include "cli/view/viewcommand.h"
#include "cli/view/viewwindow.h"
#include "clipvane/version.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

int main(int argc, char** argv) {
    // Only the board view needs widgets and the text command fonts; every other command runs
    // without a display.
    const std::unique_ptr<QCoreApplication> app =
        TextNeedsFonts(argc, argv) ? MakeTextApplication(argc, argv)
                                   : MakeCliApplication(argc, argv, ViewNeedsWidgets(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("clipvane-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CLIPVANE_VERSION));

    // Work folders of earlier runs that were killed; a running one's stays.
    SweepAbandonedRunFolders();

    const std::vector<CliCommand> commands = CliCommandsWithView();
    return RunCliProgram(QCoreApplication::arguments().mid(1), commands);
}
