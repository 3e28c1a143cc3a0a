#pragma once

#include <QString>

class QSettings;

// "Queue"/"OutputFolder": where the queue's items are written when their names are made (Add
// files..., a drop); ends with '/'. When none is stored: `lastOutputFolder` (the converter
// window's last output) when it exists, else the user's Videos folder, else Documents, else home.
QString ReadQueueOutputFolder(QSettings& store, const QString& lastOutputFolder);
void StoreQueueOutputFolder(QSettings& store, const QString& folder);

// "Queue"/"AtOnce": how many items run side by side, "auto" or a number; 0 for auto. When none
// is stored, or the stored value is neither: 1.
int ReadQueueAtOnce(QSettings& store);
void StoreQueueAtOnce(QSettings& store, int items);
