// nalspan on raw streams that ffmpeg's libx264 writes with the converter's encoder options.

#include "childprocess.h"
#include "scanhelpers.h"
#include "scratchfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace nalspan_test {
namespace {

namespace fs = std::filesystem;

// One encoder run: size is ffmpeg's WIDTHxHEIGHT text, and x264Params is passed on as a single
// argument, its colons included.
struct EncodeCase {
    std::string name;
    std::string size;
    int pictures;
    std::string profile;
    std::string x264Params;
    bool lastUnitStarts; // an even number of pictures ends with a P picture
};

// Shows the case by its name in GoogleTest's messages.
void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << c.name;
}

// Needs no shared set-up: the test body makes its own folder for both the encoder and the tool.
class NalspanRealStream : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(NalspanRealStream, ListMatchesTheWindowAlgorithmAndAddsUpToTheFile) {
    // ffmpeg is optional on the machine; without it the case is reported as skipped, not failed.
    const fs::path ffmpeg = FindOnPath("ffmpeg");
    if (ffmpeg.empty()) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    const EncodeCase& c = GetParam();
    ScratchFolder folder;
    const fs::path captures = folder.Path() / "captures";
    fs::create_directory(captures);
    const fs::path stream = folder.Path() / "clip.264";
    // The picture source is ffmpeg's generated test pattern, so no sample file is needed.
    // Arguments go straight to exec, so none of them needs quoting.
    const ChildRun encode = RunChild(ffmpeg,
                                     {"-hide_banner",
                                      "-loglevel",
                                      "error",
                                      "-f",
                                      "lavfi",
                                      "-i",
                                      "testsrc=size=" + c.size + ":rate=30",
                                      "-frames:v",
                                      std::to_string(c.pictures),
                                      "-vcodec",
                                      "libx264",
                                      "-an",
                                      "-profile:v",
                                      c.profile,
                                      "-preset",
                                      "ultrafast",
                                      "-x264-params",
                                      c.x264Params,
                                      "-pix_fmt",
                                      "yuv420p",
                                      "-y",
                                      "-r",
                                      "30",
                                      stream.string()},
                                     folder.Path(), captures);
    // Stops here with ffmpeg's own error text, since the checks below mean nothing without a
    // stream.
    ASSERT_EQ(encode.exitCode, 0) << encode.err;
    const std::vector<std::uint8_t> bytes = ReadBytes(stream);
    ASSERT_FALSE(bytes.empty());

    // The captures folder can be used again because RunChild has already read and removed the
    // encoder's output.
    const ChildRun run = RunChild(fs::path(CLIPVANE_BIN_DIR) / "nalspan", {stream.string()},
                                  folder.Path(), captures);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Lengths lengths = ParseLengthList(ReadText(folder.Path() / "clip.txt"));
    // Equal totals show that the units cover the file without gaps or overlaps.
    EXPECT_EQ(Sum(lengths), bytes.size());
    // An empty text means agreement; otherwise the failure message shows the difference.
    EXPECT_EQ(WindowScanDisagreement(bytes, lengths), "");
    // For these cases the window algorithm must also reach the end without a stop. The others do
    // not require that, so only the two checks above apply.
    if (c.lastUnitStarts) {
        EXPECT_EQ(RunWindowScanOnBytes(bytes).stop, WindowStop::None);
    }
}

// keyint=2 makes every second picture a key picture, starting with the first. So 60 pictures end
// with a P picture and 61 with a key picture, which sets the last field of each case.
INSTANTIATE_TEST_SUITE_P(
    Encodes, NalspanRealStream,
    ::testing::Values(
        EncodeCase{"BaselineEvenPictures", "128x64", 60, "baseline", "keyint=2:min-keyint=0", true},
        EncodeCase{"BaselineOddPictures", "128x64", 61, "baseline", "keyint=2:min-keyint=0", false},
        EncodeCase{"HighProfile", "160x96", 45, "high", "keyint=2:min-keyint=0", false},
        EncodeCase{"FourSlicesPerPicture", "128x64", 30, "baseline",
                   "keyint=2:min-keyint=0:slices=4", true},
        EncodeCase{"StreamOfSeveralReadBlocks", "640x480", 40, "baseline", "keyint=2:min-keyint=0",
                   true}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace nalspan_test
