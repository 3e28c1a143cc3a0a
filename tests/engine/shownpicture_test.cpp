// What the probe's new keys say about a source, and what the commands do about it.
#include "engine/media/mediacommands.h"
#include "engine/media/previewsize.h"
#include "engine/media/probereport.h"
#include "engine/media/shownpicture.h"
#include "engine/media/sourceload.h"

#include <gtest/gtest.h>

namespace {

// Wraps the lines in one ffprobe stream section of a 1920 x 1080 video. The last line passed in
// must end in a newline, or [/STREAM] would run on in it.
QByteArray VideoSection(const QByteArray& lines) {
    return QByteArray("[STREAM]\nindex=0\ncodec_name=h264\ncodec_type=video\nwidth=1920\n"
                      "height=1080\n") +
           lines + "[/STREAM]\n";
}

TEST(ProbeReportShape, ReadsRotationAspectFieldOrderAndAlpha) {
    // A key that a case leaves out is missing from the text, so 0, 1:1 and false also pin the
    // parser's fallbacks. Turns end up in 0 to 359 degrees: -90 is expected as 270. An aspect of
    // 0:1 or N/A counts as square pixels.
    const struct {
        const char* name;
        QByteArray lines;
        int rotation, aspectNum, aspectDen;
        bool interlaced, alpha;
    } cases[] = {
        {"plain", "sample_aspect_ratio=1:1\nfield_order=progressive\npix_fmt=yuv420p\n", 0, 1, 1,
         false, false},
        {"display matrix -90",
         "[SIDE_DATA]\nside_data_type=Display Matrix\ndisplaymatrix=\nrotation=-90\n"
         "[/SIDE_DATA]\n",
         270, 1, 1, false, false},
        {"display matrix 90", "[SIDE_DATA]\nrotation=90\n[/SIDE_DATA]\n", 90, 1, 1, false, false},
        {"display matrix -180", "rotation=-180\n", 180, 1, 1, false, false},
        {"anamorphic", "sample_aspect_ratio=16:11\n", 0, 16, 11, false, false},
        {"unknown aspect", "sample_aspect_ratio=0:1\n", 0, 1, 1, false, false},
        {"N/A aspect", "sample_aspect_ratio=N/A\n", 0, 1, 1, false, false},
        {"top field first", "field_order=tt\n", 0, 1, 1, true, false},
        {"bottom field first", "field_order=bb\n", 0, 1, 1, true, false},
        {"mixed orders", "field_order=tb\n", 0, 1, 1, true, false},
        {"field order unknown", "field_order=unknown\n", 0, 1, 1, false, false},
        {"rgba", "pix_fmt=rgba\n", 0, 1, 1, false, true},
        {"gif bgra", "pix_fmt=bgra\n", 0, 1, 1, false, true},
        {"palette", "pix_fmt=pal8\n", 0, 1, 1, false, true},
        {"yuva", "pix_fmt=yuva420p\n", 0, 1, 1, false, true},
        {"rgb24 has none", "pix_fmt=rgb24\n", 0, 1, 1, false, false},
        {"yuvj420p has none", "pix_fmt=yuvj420p\n", 0, 1, 1, false, false},
    };
    for (const auto& c : cases) {
        const auto report = ParseProbeText(VideoSection(c.lines));
        ASSERT_TRUE(report) << c.name;
        EXPECT_EQ(report->rotation, c.rotation) << c.name;
        EXPECT_EQ(report->aspectNum, c.aspectNum) << c.name;
        EXPECT_EQ(report->aspectDen, c.aspectDen) << c.name;
        EXPECT_EQ(report->interlaced, c.interlaced) << c.name;
        EXPECT_EQ(report->hasAlpha, c.alpha) << c.name;
        EXPECT_EQ(report->codecName, "H264") << c.name;
    }
}

TEST(ShownPicture, SizeIsTheUprightPictureAtItsDisplayAspect) {
    // The aspect widens the picture first and the turn then swaps its sides: 720 * 16 / 11 =
    // 1047.3 gives 1047 x 576, and turned by 90 that is 576 x 1047. The preview fits in 320 x 240
    // with even sides: 1080 x 1920 at a height of 240 would be 135 wide and becomes 136.
    const struct {
        const char* name;
        int width, height, aspectNum, aspectDen, rotation;
        int shownWidth, shownHeight;
        bool anamorphic;
        int previewWidth, previewHeight;
    } cases[] = {
        {"landscape", 1920, 1080, 1, 1, 0, 1920, 1080, false, 320, 180},
        {"portrait phone", 1920, 1080, 1, 1, 90, 1080, 1920, false, 136, 240},
        {"upside down", 1920, 1080, 1, 1, 180, 1920, 1080, false, 320, 180},
        {"turned the other way", 1920, 1080, 1, 1, 270, 1080, 1920, false, 136, 240},
        {"PAL widescreen", 720, 576, 16, 11, 0, 1047, 576, true, 320, 176},
        {"PAL 4:3", 720, 576, 12, 11, 0, 785, 576, true, 320, 236},
        {"anamorphic and turned", 720, 576, 16, 11, 90, 576, 1047, true, 132, 240},
    };
    for (const auto& c : cases) {
        ProbeReport report;
        report.width = c.width;
        report.height = c.height;
        report.aspectNum = c.aspectNum;
        report.aspectDen = c.aspectDen;
        MediaInfo media;
        // ApplyPreviewSize gets nothing but the media, so the shown size has to be in it by then.
        DescribeShownPicture(media, report, c.rotation);
        ApplyPreviewSize(media);
        EXPECT_EQ(media.width, c.shownWidth) << c.name;
        EXPECT_EQ(media.height, c.shownHeight) << c.name;
        EXPECT_EQ(media.anamorphic, c.anamorphic) << c.name;
        EXPECT_EQ(media.rotation, c.rotation) << c.name;
        EXPECT_EQ(media.previewWidth, c.previewWidth) << c.name;
        EXPECT_EQ(media.previewHeight, c.previewHeight) << c.name;
    }
}

TEST(ShownPicture, OnlyUnsteadyOrImplausibleRatesArePaced) {
    // A pace of 0 keeps the source's own timing. The other paces here, 8, 10, 25, 40 and 50,
    // divide 1000, so a paced frame lasts whole milliseconds. Unsteady rates up to 48 get the
    // nearest of them not below the nominal rate: 7 gives 8, 30 gives 40. Nominal rates of 100 and
    // more get 25, even when steady. An average of 0 means unknown, not unsteady.
    const struct {
        const char* name;
        double nominal, average;
        int pace;
    } cases[] = {
        {"steady 25", 25, 25, 0},
        {"NTSC", 30000.0 / 1001, 30000.0 / 1001, 0},
        {"average unknown (ogv, stills)", 25, 0, 0},
        {"average off by a rounding", 30, 29.97, 0},
        {"variable phone video", 30, 22.6, 40},
        {"animated PNG of 200 and 500 ms", 10, 2.5, 10},
        {"GIF of mixed delays", 100, 7.1, 25},
        {"millisecond time base", 1000, 5, 25},
        {"slow motion 120", 120, 120, 25},
        {"48 fps", 48, 48, 0},
        {"unsteady 48", 48, 40, 50},
        {"unsteady 7", 7, 5, 8},
        {"no rate at all", 0, 0, 25},
    };
    for (const auto& c : cases) {
        ProbeReport report;
        report.nominalRate = c.nominal;
        report.averageRate = c.average;
        EXPECT_EQ(PaceFpsFor(report), c.pace) << c.name;
    }
}

TEST(ShownPicture, FrameTimingFollowsThePaceAndReportsShortReads) {
    // A full read divides the duration by the frames read and rounds up: 10000 / 247 = 40.49 gives
    // 41. A short read must not, as 10000 / 45 would stretch each frame to 222 ms; it takes 1000 /
    // 25 = 40 ms from the rate, and 45 such frames make the 1.8 s of the note. A pace replaces the
    // rate: 40 fps gives 25 ms.
    const struct {
        const char* name;
        int probedFrames;
        // Empty when the duration is unknown. Without a frame count too, there is nothing to
        // measure a short read against.
        std::optional<double> durationMs;
        double rate;
        int pace, framesRead;
        int frameDurationMs;
        bool shortRead;
        const char* note;
    } cases[] = {
        {"whole clip", 250, 10000.0, 25, 0, 250, 40, false, ""},
        {"a few frames missing", 250, 10000.0, 25, 0, 247, 41, false, ""},
        {"truncated", 250, 10000.0, 25, 0, 45, 40, true, "only 1.8 s of 10.0 s could be read"},
        {"truncated, frames from the duration", 0, 10000.0, 25, 0, 45, 40, true,
         "only 1.8 s of 10.0 s could be read"},
        {"no duration, no frame count", 0, {}, 25, 0, 45, 40, false, ""},
        {"paced", 0, 1600.0, 10, 10, 16, 100, false, ""},
        {"paced and truncated", 0, 2000.0, 30, 40, 20, 25, true,
         "only 0.5 s of 2.0 s could be read"},
    };
    for (const auto& c : cases) {
        ProbeReport report;
        report.frameCount = c.probedFrames;
        report.durationMs = c.durationMs;
        report.frameRate = c.rate;
        MediaInfo media;
        media.paceFps = c.pace;
        SetFrameTiming(media, report, c.framesRead);
        EXPECT_EQ(media.frameCount, c.framesRead) << c.name;
        EXPECT_EQ(media.frameDurationMs, c.frameDurationMs) << c.name;
        EXPECT_EQ(media.shortRead, c.shortRead) << c.name;
        EXPECT_EQ(ShortReadNote(media, QString::fromLatin1(kShortReadPattern)),
                  QString::fromLatin1(c.note))
            << c.name;
    }
}

TEST(SourceFilterChain, EachTreatmentGoesAheadOfTheCommandsOwnFilter) {
    MediaInfo plain;
    EXPECT_EQ(SourceFilters(plain), QString());
    MediaInfo all;
    all.width = 1047;
    all.height = 576;
    all.interlaced = true;
    all.hasAlpha = true;
    all.anamorphic = true;
    all.paceFps = 25;
    all.firstSeconds = 5;
    const QString chain = SourceFilters(all);
    // The order matters: yadif needs the lines of both fields before a scale mixes them, and
    // premultiply needs the alpha before a format without it, such as bgr24, drops it. The scale
    // makes the shown size, and setsar=1 then marks the pixels as square.
    EXPECT_EQ(chain, "trim=duration=5,yadif,premultiply=inplace=1,scale=1047:576,setsar=1,fps=25");

    // The index is the filter argument's place in the list, so an option added ahead of it moves
    // the number; for the GIF below it is 14 instead of 5.
    EXPECT_EQ(ExtractPreviewArguments("/m/a.mpg", "/c/", 320, 176, chain)[3],
              chain + ",scale=320:176,format=bgr24");
    EXPECT_EQ(EncodeScaledArguments("/m/a.mpg", "/m/a.264", 30, 128, 64, chain)[5],
              chain + ",scale=128:64");
    EXPECT_EQ(EncodeScaledArguments("/m/a.gif", "/m/a.264", 30, 128, 64, chain)[14],
              chain + ",scale=128:64");
    // The crop comes in as left, top, width, height, while ffmpeg takes width:height:x:y, so 1, 2,
    // 30, 40 turns into 30:40:1:2. It precedes the scale and is thus measured in unscaled pixels.
    EXPECT_EQ(EncodeCroppedArguments("/m/a.mpg", "/m/a.264", 30, 128, 64, 1, 2, 30, 40, chain)[3],
              chain + ",crop=30:40:1:2,scale=128:64");
    // Without filters the commands are the ordinary ones.
    EXPECT_EQ(ExtractPreviewArguments("/m/a.mp4", "/c/", 320, 180, QString()),
              ExtractPreviewArguments("/m/a.mp4", "/c/", 320, 180));
}

// ffmpeg turns a rotated source ahead of every filter; an interlaced one is turned by the chain
// right after yadif instead, and every command then asks ffmpeg not to turn it.
TEST(SourceFilterChain, ARotatedInterlacedSourceIsTurnedAfterItsFieldsAreJoined) {
    // The rotation counts counterclockwise, so 90 is one cclock turn and 270 one clock turn; 180
    // takes two quarter turns, as transpose has no half turn.
    const struct {
        bool interlaced;
        int rotation;
        const char* chain;
    } cases[] = {
        {true, 0, "yadif"},
        {true, 90, "yadif,transpose=dir=cclock"},
        {true, 180, "yadif,transpose=dir=cclock,transpose=dir=cclock"},
        {true, 270, "yadif,transpose=dir=clock"},
        {false, 90, ""}, // ffmpeg turns it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        MediaInfo media;
        media.interlaced = c.interlaced;
        media.rotation = c.rotation;
        const QString chain = SourceFilters(media);
        EXPECT_EQ(chain, QLatin1String(c.chain));
        // Only a chain that turns the picture itself calls for -noautorotate; without the option
        // the picture would be turned twice.
        const QString input = chain.contains("transpose") ? "-noautorotate" : "-i";
        for (const QStringList& command :
             {ExtractPreviewArguments("/m/a.mp4", "/c/", 320, 176, chain),
              ExtractLastFrameArguments("/m/a.mp4", "/c/last.bmp", "/c/p.txt", 30, 320, 176, chain),
              EncodeScaledArguments("/m/a.mp4", "/m/a.264", 30, 128, 64, chain),
              EncodeCroppedArguments("/m/a.mp4", "/m/a.264", 30, 128, 64, 1, 2, 30, 40, chain),
              ExtractBoardFramesArguments("/m/a.mp4", "/c/", 128, 64, {}, 0, 0, 0, 0, chain)}) {
            // Input options only before the input.
            const qsizetype source = command.indexOf(QStringLiteral("-i"));
            EXPECT_EQ(command.value(source + 1), QStringLiteral("/m/a.mp4"));
            // At index 0 the option precedes -i and so applies to the input. For an unturned chain
            // the count below shows that it is absent.
            EXPECT_EQ(command.indexOf(input), input == "-i" ? source : 0)
                << qPrintable(command.join(' '));
            EXPECT_EQ(command.count("-noautorotate"), input == "-noautorotate" ? 1 : 0);
        }
    }
}

} // namespace
