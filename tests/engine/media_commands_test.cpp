/*
 * Fixes the exact command lines handed to the media tools, the conditions under which those tools
 * are started, and the reading of the stream report that the probe leaves behind. Argument lists
 * are compared whole, since the place of an option matters as much as its value. The start tests
 * use small system programs instead of real media tools, so they check folders, launch state and
 * files and not any media result. The report tests go from text to a parsed report, then to the
 * duration of a frame, and last to the media record filled from a file.
 */
#include "engine/media/mediacommands.h"
#include "engine/media/probereport.h"

#include "tempfolder.h"

#include <gtest/gtest.h>

namespace {

// Cuts at every single space, so an argument that itself holds a space cannot be written this way,
// and two spaces in a row would add an empty argument.
QStringList Split(const char* text) {
    return QString::fromLatin1(text).split(u' ');
}

// The size goes into the scale filter as width:height, and the numbered file pattern comes last,
// appended to the folder, which therefore has to end in a slash.
TEST(MediaCommandArguments, ExtractionWritesNumberedPngFramesAtThePreviewSize) {
    const QStringList args = ExtractPreviewArguments("/m/clip.mp4", "/app/clip/", 320, 180);
    QStringList expected =
        Split("-i /m/clip.mp4 -vf scale=320:180,format=bgr24 -preset ultrafast -vb 2000k "
              "-x264-params keyint=2:min-keyint=0 -pix_fmt yuv420p -pred up -compression_level 1 "
              "-y");
    expected << "/app/clip/img_%04d.png";
    EXPECT_EQ(args, expected);
}

// The space in the path must not split it: the list holds the path as one element, without quotes.
TEST(MediaCommandArguments, ProbeListsTheStreams) {
    EXPECT_EQ(ProbeArguments("/m/a b.mp4"), (QStringList{"-i", "/m/a b.mp4", "-show_streams"}));
}

// The two forms carry the same options, but the GIF form puts the scale filter after the pixel
// format instead of directly after the codec, so the order is part of what is compared.
TEST(MediaCommandArguments, ScaledEncodeTakesTheGifFormOnlyForAGifExtension) {
    const QStringList standard =
        Split("-i SRC -vcodec libx264 -vf scale=128:64 -an -profile:v baseline -preset ultrafast "
              "-x264-params keyint=2:min-keyint=0 -pix_fmt yuv420p -y -r 30 OUT");
    const QStringList gif =
        Split("-i SRC -vcodec libx264 -an -profile:v baseline -preset ultrafast "
              "-x264-params keyint=2:min-keyint=0 -pix_fmt yuv420p -vf scale=128:64 -y -r 30 OUT");
    // The extension is what follows the last dot of the file name, in upper or lower case. A dot
    // in a folder name, a bare name "gif" and a longer ending such as ".gifx" do not count.
    const struct {
        const char* source;
        bool gifForm;
    } cases[] = {
        {"/m/a.Gif", true},  {"/m/a.gif", true}, {"/m/a.GIF", true},     {"/m/a.gif.mp4", false},
        {"/m/a.mp4", false}, {"/m/gif", false},  {"/m.gif/clip", false}, {"/m/a.gifx", false},
    };
    for (const auto& c : cases) {
        QStringList expected = c.gifForm ? gif : standard;
        // The placeholders are in capitals and the replacement is case-sensitive, so no option in
        // the lists is touched by it.
        expected.replaceInStrings(QStringLiteral("SRC"), QString::fromLatin1(c.source));
        expected.replaceInStrings(QStringLiteral("OUT"), QStringLiteral("/m/a.264"));
        EXPECT_EQ(EncodeScaledArguments(c.source, "/m/a.264", 30, 128, 64), expected) << c.source;
    }
}

TEST(MediaCommandArguments, CroppedEncodeGivesWidthHeightXYToTheCropFilter) {
    const QStringList expected = Split(
        "-i /m/a.mp4 -filter:v crop=300:150:10:20,scale=128:64 -vcodec libx264 -an -profile:v "
        "high -preset ultrafast -x264-params keyint=2:min-keyint=0 -pix_fmt yuv420p -y -r 24 "
        "/m/a.264");
    // The call gives the corner first and then the size (10, 20, 300, 150), while the crop filter
    // takes width, height, x, y, hence crop=300:150:10:20. Swapping the pairs would still give a
    // valid filter with the wrong region.
    EXPECT_EQ(EncodeCroppedArguments("/m/a.mp4", "/m/a.264", 24, 128, 64, 10, 20, 300, 150),
              expected);
}

// Arguments are passed as a list, so quotes, spaces and semicolons stay ordinary characters of the
// path and need no escaping.
TEST(MediaCommandArguments, PathsWithSpacesAndQuotesStayOneArgumentEach) {
    const QString source = QStringLiteral("/m/my \"best\" clip; rm -rf.mp4");
    const QStringList args = ExtractPreviewArguments(source, "/a b/clip/", 8, 6);
    EXPECT_EQ(args.at(1), source);
    EXPECT_EQ(args.last(), QStringLiteral("/a b/clip/img_%04d.png"));
}

// The program itself exists, so each refusal comes from the source: one path does not exist, the
// other is a folder and not a file.
TEST(MediaCommandStarts, UnreadableSourcesStartNothing) {
    TempFolder folder;
    QDir(folder.Path()).mkpath("frames");
    // Lies in the folder the extraction would write to, under a frame's name, so clearing that
    // folder before checking the source would delete it.
    const QString kept = folder.Write("frames/img_0001.bmp", "BM");
    const QString missing = folder.File("missing.mp4");
    const QString directory = folder.Path();
    for (const QString& source : {missing, directory}) {
        ToolLaunch launch;
        EXPECT_FALSE(
            ExtractPreviewFrames(launch, "/bin/true", source, folder.File("frames/"), 8, 6));
        EXPECT_FALSE(launch.Started());
        EXPECT_FALSE(EncodeScaled(launch, "/bin/true", source, folder.File("a.264"), 30, 8, 6));
        EXPECT_FALSE(launch.Started());
        EXPECT_FALSE(
            EncodeCropped(launch, "/bin/true", source, folder.File("a.264"), 30, 8, 6, 0, 0, 4, 4));
        EXPECT_FALSE(launch.Started());
    }
    // A refused extraction deletes nothing.
    EXPECT_TRUE(QFile::exists(kept));
}

// Encoders work in the folder of the source, here "m", while the probe works in the program folder
// that it is given, here "app", although its source lies in "m".
TEST(MediaCommandStarts, CommandsRunInTheSourceFolderAndTheProbeInTheProgramFolder) {
    TempFolder folder;
    QDir(folder.Path()).mkpath("m");
    QDir(folder.Path()).mkpath("app");
    const QString source = folder.Write("m/clip.mp4", "x");
    ToolLaunch launch;
    ASSERT_TRUE(EncodeScaled(launch, "/bin/true", source, folder.File("m/clip.264"), 30, 8, 6));
    WaitForTool(launch);
    EXPECT_EQ(launch.workingFolder, folder.File("m"));

    // Old content is put there first, so that a report merely left over, or added to instead of
    // replaced, would fail the comparison below.
    const QString log = folder.Write("app/log.txt", "stale report");
    ToolLaunch probe;
    // The echo program prints its arguments, which makes the report show both the captured output
    // and the arguments as the tool received them.
    ASSERT_TRUE(ProbeSource(probe, "/bin/echo", source, log, folder.File("app/")));
    WaitForTool(probe);
    EXPECT_EQ(probe.workingFolder, folder.File("app"));
    EXPECT_EQ(probe.parameters, ProbeArguments(source));
    // The report is what the tool printed, never the stale one.
    EXPECT_EQ(folder.Read("app/log.txt"), ("-i " + source + " -show_streams\n").toUtf8());
}

TEST(MediaCommandStarts, ProbeDeletesTheOldReportEvenWhenTheToolIsMissing) {
    TempFolder folder;
    // A complete, valid report: had it survived the failed start, the parse below would succeed
    // and pass off old data as the new source's.
    const QString log = folder.Write("log.txt", "[STREAM]\ncodec_type=video\nwidth=1\nheight=1\n");
    ToolLaunch probe;
    EXPECT_FALSE(
        ProbeSource(probe, "/nonexistent/ffprobe", folder.File("a.mp4"), log, folder.Path()));
    WaitForTool(probe);
    MediaInfo media;
    EXPECT_FALSE(ParseProbeReport(media, log));
}

// --- the probe report ---

QByteArray VideoSection(const char* lines) {
    // The given lines must end in a newline, or the closing tag would join the last value.
    return QByteArray("[STREAM]\nindex=0\ncodec_type=video\n") + lines + "[/STREAM]\n";
}

// Sizes and frame counts take the leading digits, so "12abc" gives 12 and "N/A" gives 0. A
// duration must be a number as a whole: "1=2" and "N/A" leave it empty. Seconds become
// milliseconds, so 2.5 gives 2500.
TEST(ProbeReportParse, ReadsTheKeysOfTheVideoStream) {
    const struct {
        const char* name;
        const char* lines;
        int width, height, frames;
        std::optional<double> durationMs;
    } cases[] = {
        {"lower case", "width=640\nheight=480\nduration=10.000000\nnb_frames=300\n", 640, 480, 300,
         10000.0},
        {"upper case", "WIDTH=640\nHEIGHT=480\nDURATION=2.5\nNB_FRAMES=60\n", 640, 480, 60, 2500.0},
        {"leading integer", "width=320px\nheight=240 \nnb_frames=12abc\n", 320, 240, 12, {}},
        {"N/A frames and duration",
         "width=64\nheight=48\nduration=N/A\nnb_frames=N/A\n",
         64,
         48,
         0,
         {}},
        {"tags and coded sizes ignored",
         "coded_width=9\ncoded_height=9\nwidth=64\nheight=48\nTAG:DURATION=00:00:09\n"
         "duration=1.0\n",
         64, 48, 0, 1000.0},
        {"value holds an equals sign", "width=64\nheight=48\nduration=1=2\n", 64, 48, 0, {}},
        {"carriage returns", "width=64\r\nheight=48\r\nduration=0.5\r\n", 64, 48, 0, 500.0},
        {"no profile line needed", "width=64\nheight=48\nnb_frames=3\n", 64, 48, 3, {}},
    };
    for (const auto& c : cases) {
        const auto report = ParseProbeText(VideoSection(c.lines));
        ASSERT_TRUE(report.has_value()) << c.name;
        EXPECT_EQ(report->width, c.width) << c.name;
        EXPECT_EQ(report->height, c.height) << c.name;
        EXPECT_EQ(report->frameCount, c.frames) << c.name;
        EXPECT_EQ(report->durationMs, c.durationMs) << c.name;
    }
}

// The audio stream's 44 frames and the second video's 8 x 8 must not leak into the result; the 25
// frames, too, come from the first video section.
TEST(ProbeReportParse, TakesTheFirstVideoStreamWhateverComesFirst) {
    const QByteArray audioFirst = "[STREAM]\nindex=0\ncodec_type=audio\nprofile=LC\n"
                                  "duration=1.000000\nnb_frames=44\n[/STREAM]\n"
                                  "[STREAM]\nindex=1\ncodec_type=video\nprofile=High\n"
                                  "width=160\nheight=120\nduration=1.000000\nnb_frames=25\n"
                                  "[/STREAM]\n"
                                  "[STREAM]\nindex=2\ncodec_type=video\nwidth=8\nheight=8\n"
                                  "nb_frames=2\n[/STREAM]\n";
    const auto report = ParseProbeText(audioFirst);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->width, 160);
    EXPECT_EQ(report->height, 120);
    EXPECT_EQ(report->frameCount, 25);
}

// A usable stream stands inside a [STREAM] section, is a video, and has both a width and a height
// above zero. A missing frame count or duration is no reason for refusal.
TEST(ProbeReportParse, RejectsReportsWithoutAUsableVideoStream) {
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"empty", ""},
        {"audio only", "[STREAM]\ncodec_type=audio\nwidth=0\nheight=0\nnb_frames=44\n[/STREAM]\n"},
        {"keys outside a section", "codec_type=video\nwidth=64\nheight=48\n"},
        {"no height", VideoSection("width=64\nnb_frames=3\nprofile=x\nduration=1\n")},
        {"zero width", VideoSection("width=0\nheight=48\n")},
        {"N/A height", VideoSection("width=64\nheight=N/A\n")},
        {"ffprobe error text", "a.mp4: Invalid data found when processing input\n"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ParseProbeText(c.text).has_value()) << c.name;
    }
}

// The rate is a fraction. The average is preferred, 30000/1001 being about 29.97; where it is 0/0
// the raw rate is taken, 100/10 giving 10. With neither usable the rate is 0, which stands for
// unknown.
TEST(ProbeReportParse, FrameRatesFallBackFromAverageToRaw) {
    const struct {
        const char* lines;
        double rate;
    } cases[] = {
        {"r_frame_rate=25/1\navg_frame_rate=30000/1001\n", 30000.0 / 1001},
        {"r_frame_rate=100/10\navg_frame_rate=0/0\n", 10.0},
        {"r_frame_rate=0/0\navg_frame_rate=0/0\n", 0.0},
        {"", 0.0},
    };
    for (const auto& c : cases) {
        const QByteArray lines = QByteArray("width=2\nheight=2\n") + c.lines;
        const auto report = ParseProbeText(VideoSection(lines.constData()));
        ASSERT_TRUE(report);
        EXPECT_DOUBLE_EQ(report->frameRate, c.rate) << c.lines;
    }
}

// With a duration the result is (frames + duration - 1) / frames, cut to an integer: 1000 ms over
// 3 frames is 1002 / 3 = 334. Without one it is 1000 / rate rounded up, 40 ms at 25 fps. In the
// last case the duration gives 704 / 25 = 28, where the rate would have given 40.
TEST(ProbeReportParse, FrameDurationIsTheDurationPerFrameRoundedUp) {
    const struct {
        std::optional<double> durationMs;
        double rate;
        int frames;
        int expected;
    } cases[] = {
        {10000.0, 0, 300, 34}, // (300 + 10000 - 1) / 300 = 34.33
        {1000.0, 0, 10, 100},  {1000.0, 0, 3, 333 + 1},
        {0.0, 0, 5, 0},        {1000.0, 0, 0, 1000},        // frame counts below 1 count as 1
        {{}, 0, 7, 0},                                      // no duration, no rate
        {{}, 25.0, 1, 40},     {{}, 30000.0 / 1001, 9, 34}, // rounded up from 33.37
        {680.0, 25.0, 25, 28},                              // a known duration wins over the rate
    };
    for (const auto& c : cases) {
        ProbeReport report;
        report.durationMs = c.durationMs;
        report.frameRate = c.rate;
        EXPECT_EQ(FrameDurationMs(report, c.frames), c.expected)
            << c.durationMs.value_or(-1) << " ms, " << c.rate << " fps, " << c.frames;
    }
}

TEST(ProbeReportParse, ReportFileFillsMediaInfoAndAFailedParseChangesNothing) {
    TempFolder folder;
    const QString log = folder.Write(
        "log.txt", VideoSection("width=1920\nheight=1080\nduration=10.000000\nnb_frames=300\n"));
    MediaInfo media;
    // A field the report knows nothing about, set to an arbitrary value to show that parsing
    // leaves it alone.
    media.previewWidth = 77;
    ASSERT_TRUE(ParseProbeReport(media, log));
    EXPECT_EQ(media.width, 1920);
    EXPECT_EQ(media.height, 1080);
    EXPECT_EQ(media.frameCount, 300);
    EXPECT_EQ(media.frameDurationMs, 34);
    EXPECT_EQ(media.previewWidth, 77);

    folder.Write("log.txt", VideoSection("width=64\nheight=48\nnb_frames=N/A\nduration=N/A\n"));
    ASSERT_TRUE(ParseProbeReport(media, log));
    // The unreadable count, 0 in the parsed report, becomes 1 in the media record, so later code
    // can divide by it. The frame duration is 0 because neither a duration nor a rate is known.
    EXPECT_EQ(media.frameCount, 1);
    EXPECT_EQ(media.frameDurationMs, 0);

    // An audio-first report without a video height never leaves the earlier height in place:
    // it is refused as a whole.
    folder.Write("log.txt", "[STREAM]\ncodec_type=audio\nnb_frames=44\n[/STREAM]\n"
                            "[STREAM]\ncodec_type=video\nwidth=10\n[/STREAM]\n");
    // The width of 10 was readable, yet it must not be stored: the record keeps 64 x 48 from the
    // parse before, and the missing file afterwards is refused as well.
    EXPECT_FALSE(ParseProbeReport(media, log));
    EXPECT_EQ(media.width, 64);
    EXPECT_EQ(media.height, 48);
    EXPECT_FALSE(ParseProbeReport(media, folder.File("missing.txt")));
}

} // namespace
