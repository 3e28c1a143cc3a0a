#pragma once

#include "engine/base/outcome.h"
#include "engine/board/convertparams.h"
#include "engine/media/mediainfo.h"

#include <array>
#include <cstdint>

// The one check of a job's values, called by the main dialog and the console before anything
// runs, and by RunConversion before the writer. The writers may rely on it.

inline constexpr int kModulesMin = 1;
inline constexpr int kModulesMax = 1024;
inline constexpr std::uint32_t kModuleSizeMin = 1;
inline constexpr std::uint32_t kModuleSizeMax = 64;
inline constexpr int kFpsMin = 1;
inline constexpr int kFpsMax = 120;
inline constexpr int kFilterLevelMin = 0;
inline constexpr int kFilterLevelMax = 100;
// The largest board side the 16-bit size fields of every header hold.
inline constexpr std::uint64_t kBoardSideMax = 65535;
// The board's colour correction (engine/picture/colourcorrection.h).
inline constexpr double kGammaMin = 1.0;
inline constexpr double kGammaMax = 4.0;
inline constexpr int kBrightnessMin = 10; // percent
inline constexpr int kBrightnessMax = 100;
inline constexpr int kWhiteGainMin = 50; // percent, each of red, green and blue
inline constexpr int kWhiteGainMax = 100;
// A saved board's name (engine/board/boardprofile.h), in characters; no '/' or '\\'.
inline constexpr int kBoardNameMin = 1;
inline constexpr int kBoardNameMax = 64;

// The largest picture the H.264 encoder of a .qmb stream (libx264 as ffmpeg opens it) takes,
// its sides rounded up to even as the stream is encoded: at most 16,384 pixels a side, and at
// most 1,032,192 macroblocks of 16 x 16 pixels (16,384 x 16,128), where ffmpeg's own picture
// check refuses 16,384 x 16,130 and 16,256 x 16,256.
struct EncoderPictureLimit {
    std::uint64_t width;
    std::uint64_t height;
    std::uint64_t macroblocks;
};
inline constexpr EncoderPictureLimit kH264PictureMax{16384, 16384, 1032192};

// The parts of the check, each for the values one control or option holds. A refusal carries
// MessageId::ConversionFailed (MessageId::ModuleLimit for the module limit) and a detail that
// names the value and its range.
Outcome CheckModules(int across, int down);                         // 1 to 1024 each
Outcome CheckModuleSize(std::uint32_t width, std::uint32_t height); // 1 to 64 pixels each
Outcome CheckFps(int fps);                                          // 1 to 120
Outcome CheckFilterLevel(int level);                                // 0 to 100
Outcome CheckGamma(const std::array<double, 3>& gamma);             // 1.0 to 4.0 each
Outcome CheckBrightness(int brightness);                            // 10 to 100 %
Outcome CheckWhite(const std::array<int, 3>& white);                // 50 to 100 % each
// The three above, whether or not the correction is on, so a stored correction is always one
// that can be used.
Outcome CheckColourCorrection(const ColourCorrection& correction);
// Inside the preview and at least one pixel wide and high.
Outcome CheckCrop(const CropRect& crop, const MediaInfo& media);
// Each side of the board at most 65,535 pixels.
Outcome CheckBoardSides(const ConvertParams& params);
// At most the format's module limit (128 for QMA).
Outcome CheckModuleLimit(const ConvertParams& params);
// For a format written as an H.264 stream (.qmb): a board within kH264PictureMax, else
// MessageId::EncoderPictureLimit.
Outcome CheckEncoderPicture(const ConvertParams& params);

// All of the above, in this order: modules, module size, frame rate, the filter level (when the
// filter of a still format is on), the colour correction (when on), the crop against the preview,
// the board's sides, the encoder's picture, the format's module limit. The first refusal, or
// success.
Outcome CheckJob(const ConvertParams& params, const MediaInfo& media);
