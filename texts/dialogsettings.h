#pragma once

#include "engine/board/convertparams.h"

#include <QString>

class QSettings;

// What the main dialog keeps in section "GLBSET" of the settings store: the values of its job
// and the few things it remembers besides. Only a translation: the entries keep the names,
// types and values earlier versions wrote.
struct DialogSettings {
    // SCRW, SCRH, FPS, MODW, MODH, FILTER, FILTERFLAG (0 or 1). Its format is movieFormat: the
    // dialog comes up without a source. The paths and the crop are not stored.
    ConvertParams job;
    BoardFormat movieFormat = BoardFormat::Qmb2; // MOVMODE: 0 QMB2, 1 QMA, 2 QMD, 3 QMC1
    BoardFormat stillFormat = BoardFormat::Qia;  // IMGMODE: 0 QIA, 1 QIB
    int highQuality = 0;                         // MOVHIGH
    QString lastSourceFolder;                    // LOAD, without a trailing separator
    QString lastOutputFolder;                    // SAVE, without a trailing separator
};

// The stored MOVMODE and IMGMODE values: any MOVMODE but 0, 1 and 2 means QMC1 (3 is the one
// written), any IMGMODE but 0 means QIB (1 is the one written).
BoardFormat MovieFormatOfMode(int movieMode);
BoardFormat StillFormatOfMode(int imageMode);
int ModeOfFormat(BoardFormat format);

// The folder LOAD and SAVE start from when nothing is stored: "C:" on Windows, the home folder
// elsewhere.
QString DefaultSettingsFolder();

// Reads section "GLBSET"; missing entries take their defaults. A module size of 0 becomes 16
// and a frame rate below 1 becomes 30.
DialogSettings LoadDialogSettings(QSettings& store);

// Sets a module size of 0 to 16 in `values.job`, then writes every entry of "GLBSET".
void SaveDialogSettings(QSettings& store, DialogSettings& values);

// "Crop"/"KeepBoardShape": whether the crop keeps the board's aspect; false when missing.
bool ReadKeepBoardShape(QSettings& store);
void StoreKeepBoardShape(QSettings& store, bool keep);

// "Language"/"language"; kNoLanguageStored when missing.
int ReadLanguageChoice(QSettings& store);
void StoreLanguageChoice(QSettings& store, int languageChoice);

// "Settings"/"Resource"; empty when missing.
QString ReadResourceSetting(QSettings& store);
