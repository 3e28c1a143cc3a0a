#pragma once

#include <QFont>

// The font of the program's dialogs: 맑은 고딕 at 9 points, or the nearest Korean face here.
QFont DialogFont();

// The font of the USB writer's dialog templates: 굴림 at 9 points, or the nearest Korean face.
QFont UsbDialogFont();
