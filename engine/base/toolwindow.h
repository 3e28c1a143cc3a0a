#pragma once

class QProcess;

// Keeps a started console tool from opening a window of its own.
void HideToolWindow(QProcess& process);
