#pragma once

#include "engine/base/outcome.h"
#include "engine/board/boardformat.h"
#include "engine/board/convertparams.h"
#include "engine/picture/colourcorrection.h"

#include <QString>

#include <cstdint>
#include <optional>

// One board an operator looks after, by name: its geometry, the formats and frame rate its
// clips are written in, the still filter and its own colour correction. The ranges are
// CheckJob's (engine/board/jobcheck.h).
struct BoardProfile {
    QString name; // 1 to 64 characters, no '/' or '\\'
    int modulesAcross = 8;
    int modulesDown = 4;
    std::uint32_t moduleWidth = 16;
    std::uint32_t moduleHeight = 16;
    BoardFormat movieFormat = BoardFormat::Qmb2; // QMB2, QMC1, QMA or QMD
    BoardFormat stillFormat = BoardFormat::Qia;  // QIA or QIB
    int fps = 30;
    StillFilter filter{};
    ColourCorrection correction{};

    friend bool operator==(const BoardProfile&, const BoardProfile&) = default;
};

// A board looked up in a file or the settings store.
struct BoardLookup {
    Outcome outcome; // the refusal names the field or the board and why
    BoardProfile profile;
};

// 1 to 64 characters, none of them '/' or '\\' (the name is a section of the settings store).
Outcome CheckBoardName(const QString& name);

// The name, then every value against its range, and the movie and still formats against their
// kinds. The first refusal, naming the value and its range, or success.
Outcome CheckBoardProfile(const BoardProfile& profile);

// The names the profile's formats are stored and typed as: "QMB2", "QMC1", "QMA", "QMD", "QIA",
// "QIB" (any case when read). nullopt for another name, or one of the other kind.
QString BoardFormatName(BoardFormat format);
std::optional<BoardFormat> MovieFormatNamed(const QString& name);
std::optional<BoardFormat> StillFormatNamed(const QString& name);

// The board's values in `job`: geometry, frame rate, filter and correction. The job's format
// stays, as its output's name chose it, but for the .qmb variant: a .qmb job takes the board's
// when the board's movie format is a .qmb one.
void ApplyBoardProfile(const BoardProfile& profile, ConvertParams& job);

// The board that `job` describes, with `movieFormat` and `stillFormat` as its formats.
BoardProfile BoardProfileOf(const QString& name, const ConvertParams& job, BoardFormat movieFormat,
                            BoardFormat stillFormat);
