#include "engine/base/toolwindow.h"

// Console tools open no window of their own here.
void HideToolWindow(QProcess&) {
}
