#pragma once

#include <QString>

#include <cstdint>

class QSettings;

// The main dialog's values kept in section "GLBSET" of the settings store.
struct DialogSettings {
    int modulesAcross = 8;           // SCRW
    int modulesDown = 4;             // SCRH
    int fps = 30;                    // FPS
    std::uint32_t moduleWidth = 16;  // MODW
    std::uint32_t moduleHeight = 16; // MODH
    QString lastSourceFolder;        // LOAD, without a trailing separator
    QString lastOutputFolder;        // SAVE, without a trailing separator
    int imageFormat = 0;             // IMGMODE
    int movieFormat = 0;             // MOVMODE
    int highQuality = 0;             // MOVHIGH
    int filterLevel = 0;             // FILTER
    int filterEnabled = 0;           // FILTERFLAG
};

// The folder LOAD and SAVE start from when nothing is stored: "C:" on Windows, the home folder
// elsewhere.
QString DefaultSettingsFolder();

// Reads section "GLBSET"; missing entries take their defaults. A module size of 0 becomes 16
// and a frame rate below 1 becomes 30.
DialogSettings LoadDialogSettings(QSettings& store);

// Sets a module size of 0 to 16 in `values`, then writes every entry of "GLBSET".
void SaveDialogSettings(QSettings& store, DialogSettings& values);

// "Language"/"language"; kNoLanguageStored when missing.
int ReadLanguageChoice(QSettings& store);
void StoreLanguageChoice(QSettings& store, int languageChoice);

// "Settings"/"Resource"; empty when missing.
QString ReadResourceSetting(QSettings& store);
