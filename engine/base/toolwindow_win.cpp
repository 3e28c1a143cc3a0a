/*
 * Sets a creation flag that Windows reads at process creation, so call it before start().
 */
#include "engine/base/toolwindow.h"

#include <QProcess>

#include <windows.h>

void HideToolWindow(QProcess& process) {
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments* args) { args->flags |= CREATE_NO_WINDOW; });
}
