#pragma once

#include "cli/optionparser.h"
#include "engine/base/outcome.h"
#include "engine/board/boardprofile.h"
#include "engine/board/convertparams.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

// The options that give a board's values, read alike by `convert` and `board save`:
// --modules AxD, --module-size WxH, --fps N, --filter LEVEL, --gamma G or R,G,B,
// --brightness PCT, --white R,G,B (any of the last three turns the correction on) and
// --no-correction.
std::span<const CliOption> BoardValueOptions();

// A command's own options followed by the board value options.
std::vector<CliOption> WithBoardValueOptions(std::vector<CliOption> own);

// Sets the values of `job` that the given options name, each checked against CheckJob's range.
// The refusal says which option and why ("--fps: the frame rate must be 1 to 120 ...").
Outcome ReadBoardValueOptions(const CliArguments& given, ConvertParams& job);

// The board `--board` names: a profile file when the value ends in ".json" (any case), else a
// board saved in the settings store. The refusal names the file or the board and why.
BoardLookup LoadChosenBoard(const QString& value);

// The job's board: the board `--board` names when it is given, then the board options given
// with it over its values. `chosen`, when given, receives the named board.
Outcome ReadJobBoard(const CliArguments& given, ConvertParams& job,
                     std::optional<BoardProfile>* chosen = nullptr);
