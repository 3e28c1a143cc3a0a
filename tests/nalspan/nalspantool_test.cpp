// The nalspan program as its caller sees it: command line, messages, exit codes, list file.

#include "childprocess.h"
#include "scanhelpers.h"
#include "scratchfolder.h"
#include "streamgen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace nalspan_test {
namespace {

namespace fs = std::filesystem;

const fs::path kNalspan = fs::path(CLIPVANE_BIN_DIR) / "nalspan";

// An exit status keeps the low 8 bits, so -1 arrives as 255; ChildRun's own -1 means the program
// did not exit normally.
constexpr int kFailureExit = 255; // -1 as the shell sees it

const std::string kUsage = ">Usage : nalspan SrcFileName<\n";
// The messages of failed system calls end with the system's cause.
const std::string kNoSource = "Unable to open Source file.... (No such file or directory)\n";
const std::string kSourceIsAFolder = "Unable to open Source file.... (Is a directory)\n";
const std::string kNotH264 = ">Specified file is not H.264 bitstream<\n";
const std::string kListIsAFolder = "Unable to open output file.... (Is a directory)\n";
const std::string kEmptySource = ">Specified file is empty<\n";

// Three units of 300, 26 and 40 bytes.
std::vector<std::uint8_t> SmallStream() {
    // The first filler is computed from what is already written, so the unit is 300 bytes whatever
    // Nal wrote. The third unit is spelled out: 4 bytes of start code, 2 more bytes and 34 of
    // filler make 40.
    AnnexBWriter w;
    w.Nal(kIdrSlice, true, 0);
    w.Filler(300 - w.Size());
    w.Nal(kNonIdrSlice, true, 0);
    w.Filler(20);
    w.Raw({0x00, 0x00, 0x00, 0x01, kNonIdrSlice, 0x80});
    w.Filler(34);
    return w.Take();
}
const std::string kSmallStreamList = "300\n26\n40\n";
const std::string kSmallStreamLengths =
    "length = 0x12c(300)\nlength = 0x1a(26)\nlength = 0x28(40)\n";

// Gives each test its own scratch folder, which is also the tool's working folder, so tests can
// pass bare file names and look for the list beside the stream.
class NalspanTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_regular_file(kNalspan)) << kNalspan;
        // Made before any test body runs, so the folder appears in listings taken both before and
        // after a run.
        fs::create_directory(captures_);
    }

    ChildRun Run(const std::vector<std::string>& arguments) {
        ChildRun run = RunChild(kNalspan, arguments, folder_.Path(), captures_);
        // Tells a program that could not be executed from one that ran and failed.
        EXPECT_TRUE(run.started);
        return run;
    }

    fs::path Folder() const { return folder_.Path(); }

private:
    // Must be declared before captures_, whose initializer uses its path.
    ScratchFolder folder_;
    fs::path captures_ = folder_.Path() / "captures";
};

// One failing command line: prepare fills the folder, then the tool runs with the arguments and
// must print exactly the message to standard error.
struct FailureCase {
    std::string name;
    std::function<void(const fs::path& folder)> prepare;
    std::vector<std::string> arguments; // relative to the run's folder
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<FailureCase> FailureCases() {
    auto stream = [](const std::string& name) {
        // The name is captured by value because the returned function is called long after this
        // helper has returned.
        return [name](const fs::path& folder) { WriteBytes(folder / name, SmallStream()); };
    };
    auto nothing = [](const fs::path&) {};
    return {
        {"NoArgument", nothing, {}, kUsage},
        {"MissingFile", nothing, {"missing.264"}, kNoSource},
        {"MissingFileIsReportedBeforeItsName", nothing, {"missing.h26l"}, kNoSource},
        {"FolderInsteadOfFile",
         [](const fs::path& f) { fs::create_directory(f / "clips.264"); },
         {"clips.264"},
         kSourceIsAFolder},
        {"UpperCaseJsv", stream("clip.JSV"), {"clip.JSV"}, kNotH264},
        {"H26lEnding", stream("clip.h26l"), {"clip.h26l"}, kNotH264},
        {"OtherEnding", stream("clip.mp4"), {"clip.mp4"}, kNotH264},
        {"NameShorterThanThreeCharacters", stream("64"), {"64"}, kNotH264},
        {"EmptyStream",
         [](const fs::path& f) { WriteBytes(f / "empty.264", {}); },
         {"empty.264"},
         kEmptySource},
        {"ListPathIsAFolder",
         [](const fs::path& f) {
             WriteBytes(f / "clip.264", SmallStream());
             // The list of clip.264 would be clip.txt, so a folder of that name blocks it while
             // the source itself is good.
             fs::create_directory(f / "clip.txt");
         },
         {"clip.264"},
         kListIsAFolder},
    };
}

// Sorted because directory_iterator gives no fixed order and the listings are compared with ==. It
// does not descend into folders and compares names, not contents, so tests that care about an old
// list read it as well.
std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        entries.push_back(entry.path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

class NalspanFailure : public NalspanTool, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(NalspanFailure, WritesItsMessageToStandardErrorAndExitsWithMinusOne) {
    GetParam().prepare(Folder());
    // Listed after prepare, so the files a case sets up do not count as left behind by the run.
    const std::vector<fs::path> entriesBefore = Entries(Folder());

    const ChildRun run = Run(GetParam().arguments);
    EXPECT_EQ(run.exitCode, kFailureExit);
    EXPECT_EQ(run.err, GetParam().message);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Entries(Folder()), entriesBefore) << "a failed run leaves no file";
}

INSTANTIATE_TEST_SUITE_P(Cases, NalspanFailure, ::testing::ValuesIn(FailureCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(NalspanTool, FailedRunKeepsTheListOfAnEarlierRun) {
    // The empty stream is what makes the run fail; the old list must then survive byte for byte.
    WriteBytes(Folder() / "clip.264", {});
    WriteBytes(Folder() / "clip.txt", {'1', '2', '\n'});
    const ChildRun run = Run({"clip.264"});
    EXPECT_EQ(run.exitCode, kFailureExit);
    EXPECT_EQ(ReadText(Folder() / "clip.txt"), "12\n");
}

// A stream whose console lines fill far more than a pipe holds.
std::vector<std::uint8_t> StreamOfManyUnits() {
    // A console line such as "length = 0x1a(26)" takes 18 bytes with its newline, so 20000 of them
    // come to about 360,000 bytes, against the 65,536 a Linux pipe holds by default.
    StreamShape shape;
    shape.pictures = 20000;
    shape.minPayload = 20;
    shape.maxPayload = 60;
    return GenerateStream(shape, 7);
}

// `nalspan clip.264 | head -c 100`: the console closes early. That is a failed write: the run
// fails, says so, and leaves no list, not even under its temporary name.
TEST_F(NalspanTool, AConsoleThatClosesEarlyFailsTheRunAndLeavesNoList) {
    WriteBytes(Folder() / "clip.264", StreamOfManyUnits());
    const std::vector<fs::path> before = Entries(Folder());
    const ChildRun run =
        RunChildIntoShortPipe(kNalspan, {"clip.264"}, Folder(), Folder() / "captures", 100);
    EXPECT_EQ(run.exitCode, kFailureExit) << "-1: killed by a signal";
    EXPECT_EQ(run.out.size(), 100u);
    EXPECT_EQ(run.err, "Unable to write to the console.... (Broken pipe)\n");
    EXPECT_EQ(Entries(Folder()), before);
}

// A list that cannot be written whole (here: beyond the file-size limit, as on a full disk).
TEST_F(NalspanTool, AListThatCannotBeWrittenFailsTheRunAndKeepsTheEarlierList) {
    // The stream has to be written before the limit is lowered, since the limit applies to this
    // process too.
    WriteBytes(Folder() / "clip.264", StreamOfManyUnits());
    WriteBytes(Folder() / "clip.txt", {'1', '2', '\n'});
    const std::vector<fs::path> before = Entries(Folder());
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // An ignored signal stays ignored across exec, so a write past the limit fails with an error
    // in the tool instead of killing it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // inherited by the child
    rlimit small = old;
    // Lowering just the soft limit lets the test raise it again without privileges.
    small.rlim_cur = 64 * 1024; // the console's capture is larger still
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ChildRun run = Run({"clip.264"});
    // Limit and handler are restored before the checks, so that a failing check cannot leave later
    // tests in this process under the small limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(run.exitCode, kFailureExit);
    // The check looks for the cause alone, because the captured console output is a file under the
    // same limit and may reach it before the list does.
    EXPECT_NE(run.err.find("(File too large)\n"), std::string::npos) << run.err;
    EXPECT_EQ(ReadText(Folder() / "clip.txt"), "12\n");
    EXPECT_EQ(Entries(Folder()), before);
}

struct EndingCase {
    std::string streamName;
    std::string listName;
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.streamName;
}

class NalspanEnding : public NalspanTool, public ::testing::WithParamInterface<EndingCase> {};

// Passes an absolute path, so the list name the tool prints must be absolute too.
TEST_P(NalspanEnding, AcceptsTheNameAndWritesTheListBesideIt) {
    const fs::path stream = Folder() / GetParam().streamName;
    WriteBytes(stream, SmallStream());
    const fs::path list = Folder() / GetParam().listName;

    const ChildRun run = Run({stream.string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, " Output file name : " + list.string() + "\n" + kSmallStreamLengths);
    EXPECT_EQ(ReadText(list), kSmallStreamList);
}

// The last three characters of the name give way to "txt", dot or no dot: clip.H264 loses "264"
// and becomes clip.Htxt, and clip264 becomes cliptxt.
INSTANTIATE_TEST_SUITE_P(Names, NalspanEnding,
                         ::testing::Values(EndingCase{"clip.264", "clip.txt"},
                                           EndingCase{"clip.H264", "clip.Htxt"},
                                           EndingCase{"clip.jsv", "clip.txt"},
                                           EndingCase{"clip264", "cliptxt"}),
                         [](const auto& info) {
                             std::string name = info.param.streamName;
                             // GoogleTest does not allow dots in test names; clip.264 becomes
                             // clip_264 and stays distinct from clip264.
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST_F(NalspanTool, RelativePathGivesARelativeListPathAndIgnoresFurtherArguments) {
    WriteBytes(Folder() / "clip.264", SmallStream());
    // A valid second stream, so a missing other.txt shows that the argument was ignored and not
    // that it failed.
    WriteBytes(Folder() / "other.264", SmallStream());
    const ChildRun run = Run({"clip.264", "other.264", "-x"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, " Output file name : clip.txt\n" + kSmallStreamLengths);
    EXPECT_EQ(ReadText(Folder() / "clip.txt"), kSmallStreamList);
    EXPECT_FALSE(fs::exists(Folder() / "other.txt"));
}

TEST_F(NalspanTool, ReplacesAnExistingList) {
    WriteBytes(Folder() / "clip.264", SmallStream());
    // Far longer than the new list of 10 bytes, so any remainder of the old content would show.
    WriteBytes(Folder() / "clip.txt", std::vector<std::uint8_t>(5000, '9'));
    EXPECT_EQ(Run({"clip.264"}).exitCode, 0);
    EXPECT_EQ(ReadText(Folder() / "clip.txt"), kSmallStreamList);
}

TEST_F(NalspanTool, PathLongerThan255Characters) {
    fs::path folder = Folder();
    // Eight names of 60 characters with their separators add 488 characters, while each single
    // name stays within the usual limit of 255.
    for (int depth = 0; depth < 8; ++depth) {
        folder /= std::string(60, static_cast<char>('a' + depth));
    }
    fs::create_directories(folder);
    // The spaces and the "%d" would come out changed if the path were split or used as a printf
    // format.
    const fs::path stream = folder / "clip with spaces %d.264";
    ASSERT_GT(stream.string().size(), 480u);
    WriteBytes(stream, SmallStream());
    const fs::path list = folder / "clip with spaces %d.txt";

    const ChildRun run = Run({stream.string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, " Output file name : " + list.string() + "\n" + kSmallStreamLengths);
    EXPECT_EQ(ReadText(list), kSmallStreamList);
}

TEST_F(NalspanTool, StreamOfManyReadBlocksGivesTheWindowAlgorithmsList) {
    // Several megabytes, so that the tool reads many blocks and units cross block ends.
    StreamShape shape;
    shape.pictures = 300;
    shape.slicesPerPicture = 3;
    shape.minPayload = 100;
    shape.maxPayload = 12000;
    shape.threeByteEvery = 7;
    const std::vector<std::uint8_t> stream = GenerateStream(shape, 99);
    // Guards the premise of the test: a change to the shape that shrinks the stream to 4 MiB or
    // less fails here.
    ASSERT_GT(stream.size(), std::size_t{4} << 20);
    WriteBytes(Folder() / "long.264", stream);

    const ChildRun run = Run({"long.264"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string listText = ReadText(Folder() / "long.txt");
    const Lengths lengths = ParseLengthList(listText);
    const WindowScanResult window = RunWindowScanOnBytes(stream);
    // The window algorithm's lengths serve as the expected result, so they are used when it got
    // through the stream without stopping.
    ASSERT_EQ(window.stop, WindowStop::None);
    EXPECT_EQ(lengths, window.lengths);
    std::string expectedOut = " Output file name : long.txt\n";
    std::string expectedList;
    for (std::uint64_t length : window.lengths) {
        char line[64];
        // The casts match %x and %d; the stream is a few megabytes, so no length is cut.
        std::snprintf(line, sizeof line, "length = 0x%x(%d)\n", static_cast<unsigned>(length),
                      static_cast<int>(length));
        expectedOut += line;
        expectedList += std::to_string(length) + "\n";
    }
    EXPECT_EQ(run.out, expectedOut);
    // Compared as text as well, because ParseLengthList accepts any whitespace between numbers and
    // stops quietly at the first thing that is not one.
    EXPECT_EQ(listText, expectedList);
}

} // namespace
} // namespace nalspan_test
