// Sources as phones, cameras and the web make them, made here by ffmpeg: probed, previewed,
// cropped to a quarter of the preview, converted to every format and decoded again.
#include "engine/base/toolpaths.h"
#include "engine/board/convertparams.h"
#include "engine/media/sourceload.h"
#include "engine/writers/framesequencewriter.h"
#include "engine/writers/qmbwriter.h"
#include "imagedifference.h"
#include "programrun.h"
#include "tempfolder.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

const QString kCli = QStringLiteral(CLI_PATH);
constexpr int kBoardWidth = 128; // the default board: 8 x 4 modules of 16 x 16
constexpr int kBoardHeight = 64;

// --- the sources ---

// A JPEG with an EXIF block whose only entry is the orientation: APP1 "Exif", a little-endian
// TIFF header and one IFD entry (tag 0x0112, SHORT, 1 value).
QByteArray WithExifOrientation(const QByteArray& jpeg, int orientation) {
    // The length is given because the text holds NUL bytes, at which a plain C string would end.
    // The eight header bytes end with the offset 8, so the entry table starts right behind them
    // with its count of one.
    QByteArray tiff("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18);
    // The entry's value field is four bytes wide: a SHORT takes the first two, low byte first, and
    // zeros fill the rest. The orientation therefore has to fit in one byte.
    tiff.append(char(orientation)).append('\0').append(QByteArray(2, '\0'));
    tiff.append(QByteArray(4, '\0')); // no next IFD
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment's length counts its own two bytes but not the marker. Here that is 6 + 26 + 2
    // = 34, written high byte first as 0x00 0x22, unlike the little-endian TIFF data inside.
    const int length = int(app1.size()) + 2;
    QByteArray segment("\xff\xe1", 2);
    segment.append(char(length >> 8)).append(char(length & 0xff)).append(app1);
    // The first two bytes of a JPEG are its start marker, which has to stay in front; the new
    // segment goes between it and everything else.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// One instance serves every test of the process, so a source is encoded once and then reused.
// Sources build on each other through Path: asking for rot90.mp4 makes base.mp4, which in turn
// makes pattern.png. Tests must not change or delete what Path returns.
class Sources {
public:
    static Sources& Get() {
        static Sources sources;
        return sources;
    }
    // The fixture asks this before each test and skips when ffmpeg was not found, so the tests can
    // call Path and Run without checking.
    bool Ready() const { return !ffmpeg_.isEmpty(); }
    QString Ffmpeg() const { return ffmpeg_; }
    QString Folder() const { return dir_.Path(); }

    // The source `name`, made when first asked for.
    QString Path(const QString& name) {
        // The file's existence is the only record that a source was made. The path is returned
        // even when ffmpeg failed; the failure is then already recorded by Run. A name that Make
        // does not know yields a path with no file behind it.
        const QString path = dir_.File(name);
        if (!QFileInfo::exists(path)) {
            Make(name, path);
        }
        return path;
    }

    // Runs ffmpeg; a failure fails the test.
    bool Run(const QStringList& args) const {
        // -y lets ffmpeg overwrite without asking, which is needed where a reference picture is
        // written twice under one name. With -v error, standard error holds little but the reason
        // for a failure.
        const ProgramRun r = RunProgram(ffmpeg_, QStringList{"-v", "error", "-y"} + args);
        EXPECT_EQ(r.exitCode, 0) << qPrintable(args.join(' ')) << ": " << qPrintable(r.err);
        return r.exitCode == 0;
    }

private:
    Sources() : ffmpeg_(QStandardPaths::findExecutable(QStringLiteral("ffmpeg"))) {}

    // 0.4 s of one still, asymmetric picture: the geometry checks need no motion.
    QStringList Pattern(const QString& vf = QString()) {
        // Standing before -i, -t limits how much of the endlessly looped picture is read: 0.4 s at
        // 25 frames a second is ten frames.
        QStringList args{"-loop", "1", "-framerate", "25", "-t", "0.4", "-i", Path("pattern.png")};
        if (!vf.isEmpty()) {
            args << "-vf" << vf;
        }
        return args;
    }

    // The order of the branches matters where names share a beginning: movie.webm has to be met
    // before the "movie." prefix, because that branch encodes H.264, which WebM does not take. For
    // the prefix branches ffmpeg picks the container from the file's extension.
    void Make(const QString& name, const QString& path) {
        // The pixel format is named because the generated pictures are RGB, from which ffmpeg
        // would otherwise choose a format with fuller colour resolution than the usual 4:2:0.
        const QStringList h264{"-c:v", "libx264", "-pix_fmt", "yuv420p"};
        if (name == QLatin1String("pattern.png")) {
            Run({"-f", "lavfi", "-i", "testsrc=size=400x240", "-frames:v", "1", path});
        } else if (name == QLatin1String("base.mp4")) {
            Run(Pattern() + h264 + QStringList{path});
        } else if (name.startsWith(QLatin1String("rot"))) { // rot90.mp4: a stream copy, turned
            // The digits lie between "rot" and the dot: in "rot270.mp4" the dot is at 6, so 6 - 3
            // = 3 characters are taken from position 3.
            const QString degrees = name.mid(3, name.indexOf(u'.') - 3);
            Run({"-i", Path("base.mp4"), "-c", "copy", "-metadata:s:v", "rotate=" + degrees, path});
        } else if (name == QLatin1String("exif6.jpg")) {
            const QString plain = dir_.File("plain.jpg");
            // The plain JPEG carries no orientation; the block is then put in by hand. Orientation
            // 6 means the stored 400 x 240 picture is to be turned a quarter clockwise, so it is
            // shown 240 x 400.
            Run({"-i", Path("pattern.png"), plain});
            dir_.Write(name, WithExifOrientation(TempFolder::ReadFile(plain), 6));
        } else if (name == QLatin1String("anamorphic.mp4")) {
            // The stored picture stays 360 pixels wide and only the pixel aspect says it is wider:
            // 360 x 16 / 11 = 523.6.
            Run(Pattern("scale=360:288,setsar=16/11") + h264 + QStringList{path});
        } else if (name == QLatin1String("movie.webm")) {
            Run(Pattern() + QStringList{"-c:v", "libvpx", "-b:v", "1M", path});
        } else if (name.startsWith(QLatin1String("movie."))) {
            Run(Pattern() + h264 + QStringList{path});
        } else if (name == QLatin1String("interlaced.mpg")) {
            // Two fields of moving content per frame: combs unless deinterlaced.
            Run({"-f", "lavfi", "-i",
                 "testsrc=size=320x240:rate=50:duration=0.8,scroll=horizontal=0.05", "-vf",
                 "tinterlace=interleave_top,setfield=tff", "-c:v", "mpeg2video", "-flags",
                 "+ilme+ildct", "-top", "1", "-q:v", "2", path});
        } else if (name == QLatin1String("interlaced.mp4")) {
            // As interlaced.mpg, in a container that can carry a display rotation.
            Run({"-f", "lavfi", "-i",
                 "testsrc=size=320x240:rate=50:duration=0.8,scroll=horizontal=0.05", "-vf",
                 "tinterlace=interleave_top,setfield=tff", "-c:v", "libx264", "-flags",
                 "+ilme+ildct", "-x264-params", "tff=1", "-pix_fmt", "yuv420p", path});
        } else if (name == QLatin1String("interlaced-rot90.mp4")) { // shot upright, interlaced
            // The stream copy leaves the fields as rows of the stored 320 x 240 picture; only the
            // display rotation is added. A reader that turns first therefore finds the fields in
            // columns.
            Run({"-i", Path("interlaced.mp4"), "-c", "copy", "-metadata:s:v", "rotate=90", path});
        } else if (name == QLatin1String("alpha.png")) {
            // Red everywhere; left half fully transparent, right half at alpha 128.
            Run({"-f", "lavfi", "-i",
                 "color=c=red:size=96x64,format=rgba,geq=r=255:g=0:b=0:a='if(lt(X,48),0,128)'",
                 "-frames:v", "1", path});
        } else if (name == QLatin1String("alpha.webp") || name == QLatin1String("alpha.tif")) {
            // As alpha.png, in formats only ffmpeg reads here.
            Run({"-i", Path("alpha.png"), path});
        } else if (name == QLatin1String("alpha.gif")) {
            // Three frames, red with a transparent left half.
            Run({"-f", "lavfi", "-i",
                 "color=c=red:size=96x64:rate=10:duration=0.3,format=rgba,"
                 "geq=r=255:g=0:b=0:a='if(lt(X,48),0,255)'",
                 "-filter_complex",
                 "split[a][b];[a]palettegen=reserve_transparent=1[p];[b][p]paletteuse=alpha_"
                 "threshold=128",
                 path});
        } else if (name == QLatin1String("anim.png")) {
            // Three frames of 200 ms, then two of 500 ms: 1.6 s.
            Run({"-f", "lavfi", "-i", "testsrc=size=96x64:rate=5:duration=0.6", "-f", "lavfi", "-i",
                 "testsrc2=size=96x64:rate=2:duration=1", "-filter_complex", "[0][1]concat=n=2:v=1",
                 "-f", "apng", path});
        } else if (name == QLatin1String("vfr.mp4")) {
            // Ten frames of 40 ms, then fifteen of 100 ms.
            Run(QStringList{"-f", "lavfi", "-i", "testsrc=size=96x64:rate=25:duration=1", "-vf",
                            "setpts='if(lt(N,10),N*0.04,0.4+(N-10)*0.1)/TB'", "-fps_mode", "vfr"} +
                h264 + QStringList{path});
        } else if (name == QLatin1String("truncated.mp4")) {
            const QString whole = dir_.File("whole.mp4");
            // Noise keeps the pictures, not the index at the front, the bulk of the file.
            Run(QStringList{"-f", "lavfi", "-i",
                            "testsrc2=size=96x64:rate=25:duration=4,noise=alls=30:allf=t"} +
                h264 + QStringList{"-movflags", "+faststart", whole});
            // With the index at the front, half the file still announces all 4 s but holds only
            // part of the pictures. Had the index been at the end, the cut would have taken it
            // away and nothing could be read.
            const QByteArray bytes = TempFolder::ReadFile(whole);
            dir_.Write(name, bytes.left(bytes.size() / 2));
        } else if (name == QLatin1String("hd.mp4")) {
            // Two seconds of 1080p with fine lines and small text.
            Run({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=25:duration=2", "-c:v",
                 "libx264", "-preset", "ultrafast", "-crf", "12", "-pix_fmt", "yuv420p", path});
        } else if (name.startsWith(QLatin1String("sound."))) {
            Run({"-f", "lavfi", "-i", "sine=duration=0.3", path});
        }
    }

    QString ffmpeg_;
    TempFolder dir_;
};

// --- the programs ---

std::map<QString, QString> Probe(const QString& source) {
    // Splits the "key: value" lines of the probe at their first ": ", so a value may hold another
    // one. Lines without it are dropped, and a key printed twice keeps its last value.
    const ProgramRun r = RunProgram(kCli, {"probe", source});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    std::map<QString, QString> keys;
    for (const QString& line : r.out.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        if (colon > 0) {
            keys[line.left(colon)] = line.mid(colon + 2);
        }
    }
    return keys;
}

int Key(const std::map<QString, QString>& keys, const char* key) {
    const auto it = keys.find(QString::fromLatin1(key));
    // A missing key and a value that is no number both come out as 0, so a check for a positive
    // number also checks that the line is there.
    return it == keys.end() ? 0 : it->second.toInt();
}

// Converts, decodes the output and returns its pictures (frame_0001.png ... or picture.png).
std::vector<QImage> ConvertAndDecode(const TempFolder& work, const QString& source,
                                     const QString& extension, const QStringList& options = {}) {
    const QString output = work.File("out" + extension);
    const ProgramRun converted = RunProgram(kCli, QStringList{"convert", source, output} + options);
    EXPECT_EQ(converted.exitCode, 0) << qPrintable(extension) << ": " << qPrintable(converted.err);
    const QString folder = work.File("decoded" + extension.mid(1));
    // Frames of an earlier, longer run in this folder would otherwise be listed along with the new
    // ones. Each format has a folder of its own: ".qmb" goes to "decodedqmb".
    QDir(folder).removeRecursively();
    const ProgramRun decoded = RunProgram(kCli, {"decode", output, folder});
    EXPECT_EQ(decoded.exitCode, 0) << qPrintable(extension) << ": " << qPrintable(decoded.err);
    std::vector<QImage> pictures;
    const QStringList names =
        QDir(folder).entryList({"*.png"}, QDir::Files, QDir::Name); // frame order
    for (const QString& name : names) {
        // One pixel format for every picture, so that decoded and reference pictures compare
        // channel by channel with no alpha in play.
        pictures.push_back(QImage(folder + u'/' + name).convertToFormat(QImage::Format_RGB32));
    }
    // An empty result is recorded as a failure here, but the caller still gets it and has to check
    // before it takes front().
    EXPECT_FALSE(pictures.empty()) << qPrintable(extension);
    return pictures;
}

// The source's first frame as a player shows it (turned, at its display aspect), `vf` first.
QImage ShownFrame(const QString& source, int width, int height, const QString& vf = QString()) {
    // The name does not depend on the filter, so a second call for the same source overwrites the
    // first picture. That is harmless to callers because the image is in memory by then.
    const QString png = Sources::Get().Folder() + QFileInfo(source).fileName() + ".shown.png";
    // ffmpeg turns the picture upright before the first filter, so width and height are those of
    // the shown picture. A filter in `vf` goes before the scaling, which would mix the rows that a
    // deinterlacer has to tell apart.
    QString filters = QStringLiteral("scale=%1:%2,setsar=1").arg(width).arg(height);
    if (!vf.isEmpty()) {
        filters = vf + u',' + filters;
    }
    Sources::Get().Run({"-i", source, "-vf", filters, "-frames:v", "1", png});
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

const char* const kMovieFormats[] = {".qmb", ".qma", ".qmd"};
const char* const kStillFormats[] = {".qia", ".qib"};

class RealSources : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Sources::Get().Ready()) {
            GTEST_SKIP() << "ffmpeg is needed to make the sources";
        }
    }
    TempFolder work;
};

// --- orientation, shape, containers ---

struct ShapeCase {
    const char* file;
    int width, height;               // as shown
    // Half of each is the crop the test asks for, since --crop counts in preview pixels.
    int previewWidth, previewHeight; //
    const char* rotation;            // the probe's rotation line, "" for none
    // Tells whether the probe prints an anamorphic line; what the line says is not compared.
    bool anamorphic;                 //
    // For a 400 x 240 picture previewed at 320 x 192, the quarter is 160 x 96 in the preview and
    // 200 x 120 here.
    SourceCrop quarter;              // the preview's top-left quarter in source pixels
    // Chooses the output formats: the two still ones if true, the three movie ones if false.
    bool still;                      //
};

class EachShape : public RealSources, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(EachShape, ProbedPreviewedAndConvertedAsShown) {
    const ShapeCase& c = GetParam();
    const QString source = Sources::Get().Path(c.file);
    const auto probed = Probe(source);
    EXPECT_EQ(Key(probed, "width"), c.width);
    EXPECT_EQ(Key(probed, "height"), c.height);
    EXPECT_EQ(Key(probed, "preview-width"), c.previewWidth);
    EXPECT_EQ(Key(probed, "preview-height"), c.previewHeight);
    // An absent rotation line counts as the empty text that the table uses for "none".
    EXPECT_EQ(probed.count("rotation") ? probed.at("rotation") : QString(),
              QString::fromLatin1(c.rotation));
    EXPECT_EQ(probed.count("anamorphic") == 1, c.anamorphic);

    ConvertParams quarter;
    quarter.crop = {0, 0, std::uint32_t(c.previewWidth / 2), std::uint32_t(c.previewHeight / 2)};
    // The crop goes from preview to source pixels by the scale the probe reported: for rot90.mp4,
    // 72 x 120 at scale 600 becomes 120 x 200. The mapped part is used only to cut the reference
    // picture.
    const SourceCrop mapped =
        SourceCropOf(quarter, Key(probed, "preview-scale"), c.width, c.height);
    EXPECT_EQ(mapped.x, c.quarter.x);
    EXPECT_EQ(mapped.y, c.quarter.y);
    EXPECT_EQ(mapped.width, c.quarter.width);
    EXPECT_EQ(mapped.height, c.quarter.height);

    // What the board should get: that part of the picture as shown, scaled to the board.
    const QImage expected =
        ShownFrame(source, c.width, c.height)
            .copy(mapped.x, mapped.y, mapped.width, mapped.height)
            .scaled(kBoardWidth, kBoardHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The program gets the crop in preview pixels, "0,0,72,120" for rot90.mp4, and has to do the
    // mapping itself. A mistake there shows as a picture that differs from the reference.
    const QString crop = QStringLiteral("%1,%2,%3,%4")
                             .arg(quarter.crop.x)
                             .arg(quarter.crop.y)
                             .arg(quarter.crop.width)
                             .arg(quarter.crop.height);
    // The two arrays differ in length and so in type; as vectors both arms of the choice have one
    // type to loop over.
    for (const char* format :
         c.still ? std::vector<const char*>(std::begin(kStillFormats), std::end(kStillFormats))
                 : std::vector<const char*>(std::begin(kMovieFormats), std::end(kMovieFormats))) {
        const auto pictures = ConvertAndDecode(work, source, format, {"--crop", crop});
        if (!pictures.empty()) {
            // The two pictures come from different scalers, and the board's channels hold fewer
            // bits, so they are compared by their mean difference and not pixel by pixel.
            EXPECT_LT(MeanAbsoluteDifference(pictures.front(), expected), 12.0) << format;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    PhonesCamerasWeb, EachShape,
    ::testing::Values(
        // A 400 x 240 picture turned upright: 240 x 400, previewed at 144 x 240 (scale 600).
        ShapeCase{"rot90.mp4", 240, 400, 144, 240, "90", false, {0, 0, 120, 200}, false},
        ShapeCase{"rot180.mp4", 400, 240, 320, 192, "180", false, {0, 0, 200, 120}, false},
        ShapeCase{"rot270.mp4", 240, 400, 144, 240, "270", false, {0, 0, 120, 200}, false},
        ShapeCase{"exif6.jpg", 240, 400, 144, 240, "90", false, {0, 0, 120, 200}, true},
        // 360 x 288 at 16:11 is shown 524 x 288.
        ShapeCase{"anamorphic.mp4", 524, 288, 320, 176, "", true, {0, 0, 262, 144}, false},
        ShapeCase{"movie.mov", 400, 240, 320, 192, "", false, {0, 0, 200, 120}, false},
        ShapeCase{"movie.mkv", 400, 240, 320, 192, "", false, {0, 0, 200, 120}, false},
        ShapeCase{"movie.webm", 400, 240, 320, 192, "", false, {0, 0, 200, 120}, false},
        ShapeCase{"movie.ts", 400, 240, 320, 192, "", false, {0, 0, 200, 120}, false}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) {
        // A test name may hold only letters, digits and underscores, so "rot90.mp4" becomes
        // "rot90_mp4".
        return QString::fromLatin1(info.param.file).replace(u'.', u'_').toStdString();
    });

// --- interlace ---

// How much each row differs from the mean of its neighbours: high where fields comb.
double CombEnergy(const QImage& picture) {
    double sum = 0;
    // The first and last row lack a neighbour and are left out, hence height - 2 in the divisor;
    // the picture needs at least three rows. Grey rows of 0, 255, 0 give 255 for the middle one,
    // an even run of 10, 20, 30 gives 0.
    for (int y = 1; y + 1 < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int above = qGray(picture.pixel(x, y - 1));
            const int below = qGray(picture.pixel(x, y + 1));
            sum += std::abs(qGray(picture.pixel(x, y)) - (above + below) / 2.0);
        }
    }
    return sum / (double(picture.width()) * (picture.height() - 2));
}

TEST_F(RealSources, InterlacedSourcesAreDeinterlacedInEveryFormat) {
    const QString source = Sources::Get().Path("interlaced.mpg");
    const auto probed = Probe(source);
    EXPECT_EQ(probed.count("interlaced"), 1u);
    // A board of 320 x 256 keeps the rows apart, so combing would show on it.
    const auto board = [](const QImage& shown) {
        return shown.scaled(320, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    // Both references pass through the same scaling as each other, so they differ only in
    // deinterlacing. They set the scale for the limit below, which lies halfway: with 4 for clean
    // and 12 for combed, an output has to stay under 8.
    const double clean = CombEnergy(board(ShownFrame(source, 320, 240, "yadif")));
    const double combed = CombEnergy(board(ShownFrame(source, 320, 240)));
    // Without a clear gap between the two references the halfway limit could not tell a
    // deinterlaced output from a combed one, so the test stops.
    ASSERT_GT(combed, 2 * clean) << "the fixture does not comb";
    for (const char* format : kMovieFormats) {
        // 10 x 8 modules of 32 x 32 make the 320 x 256 board of the references. On the default
        // board the 240 source rows would shrink to 64 and the scaling itself would blend the
        // fields.
        const auto pictures =
            ConvertAndDecode(work, source, format, {"--modules", "10x8", "--module-size", "32x32"});
        if (!pictures.empty()) {
            EXPECT_LT(CombEnergy(pictures.front()), (clean + combed) / 2)
                << format << ": clean " << clean << ", combed " << combed;
        }
    }
}

// How much each column differs from the mean of its neighbours: high where turned fields comb.
double ColumnCombEnergy(const QImage& picture) {
    // After a quarter turn the columns lie as rows. Which way it turns makes no difference, as the
    // measure treats the rows above and below alike.
    return CombEnergy(picture.transformed(QTransform().rotate(90)));
}

// The fields of an interlaced source are rows of the picture as it is decoded: they are joined
// before the picture is turned upright, or the turned fields stay as combs across the columns.
TEST_F(RealSources, ARotatedInterlacedSourceIsDeinterlacedBeforeItIsTurned) {
    const QString source = Sources::Get().Path("interlaced-rot90.mp4");
    const auto probed = Probe(source);
    ASSERT_EQ(probed.count("interlaced"), 1u);
    ASSERT_EQ(probed.at("width"), "240"); // shown upright
    const QString folder = Sources::Get().Folder();
    const auto reference = [&](const QString& name, const QStringList& args) {
        Sources::Get().Run(args + QStringList{"-frames:v", "1", folder + name});
        return QImage(folder + name).convertToFormat(QImage::Format_RGB32);
    };
    const QString board = QStringLiteral("scale=256:320,setsar=1");
    // -noautorotate hands yadif the rows as they are stored, so the fields are joined first and
    // transposed afterwards. Left to itself, ffmpeg would turn the picture before the first
    // filter.
    const double clean = ColumnCombEnergy(
        reference("joined-then-turned.png",
                  {"-noautorotate", "-i", source, "-vf", "yadif,transpose=dir=cclock," + board}));
    // Here ffmpeg turns the picture on its own before yadif sees it. The fields then lie in
    // columns, where a filter that works on rows cannot join them, so the combs stay: the result
    // this test guards against.
    const double combed = ColumnCombEnergy(
        reference("turned-then-joined.png", {"-i", source, "-vf", "yadif," + board}));
    ASSERT_GT(combed, 2 * clean) << "the fixture does not comb once turned";
    for (const char* format : kMovieFormats) {
        const auto pictures =
            ConvertAndDecode(work, source, format, {"--modules", "8x10", "--module-size", "32x32"});
        // Stops the test, since front() is used next. 8 x 10 modules of 32 x 32 give 256 x 320,
        // the size both references were scaled to.
        ASSERT_FALSE(pictures.empty()) << format;
        EXPECT_EQ(pictures.front().size(), QSize(256, 320)) << format;
        EXPECT_LT(ColumnCombEnergy(pictures.front()), (clean + combed) / 2)
            << format << ": clean " << clean << ", combed " << combed;
    }
}

// --- transparency ---

struct AlphaCase {
    const char* file;
    // Kept per case because a still goes to the still formats and the animated GIF to the movie
    // ones.
    std::vector<const char*> formats;
    int rightRed; // the red of the right half: 255 for opaque, 128 for alpha 128
};

class EachAlpha : public RealSources, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(EachAlpha, TransparentPixelsAreBlackAndHalfAlphaIsHalfStrength) {
    const AlphaCase& c = GetParam();
    const QString source = Sources::Get().Path(c.file);
    EXPECT_EQ(Probe(source).count("alpha"), 1u);
    for (const char* format : c.formats) {
        const auto pictures = ConvertAndDecode(work, source, format);
        if (pictures.empty()) {
            continue;
        }
        // The samples are taken at (32, 32) and (96, 32), the middle of each half. The edge
        // between the halves falls at x = 64 on the board, where scaling and coding may blend the
        // two.
        const QRgb left = pictures.front().pixel(kBoardWidth / 4, kBoardHeight / 2);
        const QRgb right = pictures.front().pixel(3 * kBoardWidth / 4, kBoardHeight / 2);
        EXPECT_LE(qRed(left) + qGreen(left) + qBlue(left), 24) << format;
        // Red 255 at alpha 128 over black gives 128, so 112 to 144 passes. The margin leaves room
        // for the lower colour depth and for coding loss.
        EXPECT_NEAR(qRed(right), c.rightRed, 16) << format;
        EXPECT_LE(qGreen(right) + qBlue(right), 24) << format;
    }
}

INSTANTIATE_TEST_SUITE_P(
    PngGifWebpTiff, EachAlpha,
    ::testing::Values(AlphaCase{"alpha.png", {".qia", ".qib"}, 128},
                      AlphaCase{"alpha.webp", {".qia", ".qib"}, 128},
                      AlphaCase{"alpha.tif", {".qia"}, 128},
                      AlphaCase{"alpha.gif", {".qmb", ".qma", ".qmd"}, 255}),
    [](const ::testing::TestParamInfo<AlphaCase>& info) {
        return QString::fromLatin1(info.param.file).replace(u'.', u'_').toStdString();
    });

// --- timing ---

struct TimingCase {
    const char* file;
    // For vfr.mp4 this is 1840 and not 1900: the last of the 25 frames starts at 0.4 + 14 x 0.1 =
    // 1.8 s and adds just 40 ms to the duration.
    int runningMs;
};

class EachTiming : public RealSources, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(EachTiming, UnsteadyTimingKeepsTheRunningTimeWithinAFrame) {
    const TimingCase& c = GetParam();
    const QString source = Sources::Get().Path(c.file);
    const auto probed = Probe(source);
    const int frames = Key(probed, "frames");
    const int frameMs = Key(probed, "frame-duration-ms");
    EXPECT_GT(Key(probed, "pace-fps"), 0);
    // A missing frame duration reads as 0 and would make the tolerance below 0 as well, so the
    // test stops here with the clearer failure.
    ASSERT_GT(frameMs, 0);
    // The source's uneven frames are reported as a count of equal ones, which may miss the running
    // time by one frame at most. If anim.png were read at 100 ms a frame, 15 to 17 frames would
    // pass.
    EXPECT_LE(std::abs(frames * frameMs - c.runningMs), frameMs)
        << frames << " frames of " << frameMs << " ms";
    // At the default 30 fps the frame sequences show 33 ms frames for as long as the source.
    for (const char* format : kMovieFormats) {
        const auto pictures = ConvertAndDecode(work, source, format);
        // A .qmb is still converted and decoded, so a failure shows, but its frame count is not
        // held to 33 ms steps. For the other two, 1600 ms allows 48 or 49 frames (1584 or 1617 ms)
        // and 1840 ms allows 55 or 56.
        if (QString::fromLatin1(format) != QLatin1String(".qmb")) {
            EXPECT_LE(std::abs(int(pictures.size()) * 33 - c.runningMs), 33)
                << format << ": " << pictures.size() << " frames of 33 ms";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    AnimatedPngVariableRate, EachTiming,
    ::testing::Values(
        TimingCase{"anim.png",
                   1600}, // 3 x 200 + 2 x 500 ms
                          // the container's duration of ten 40 ms and fifteen 100 ms frames
        TimingCase{"vfr.mp4", 1840}),
    [](const ::testing::TestParamInfo<TimingCase>& info) {
        return QString::fromLatin1(info.param.file).replace(u'.', u'_').toStdString();
    });

// --- short reads and files without a picture ---

TEST_F(RealSources, ATruncatedMovieLoadsAndSaysHowMuchWasRead) {
    const QString source = Sources::Get().Path("truncated.mp4");
    // The length that was read is left open, as it depends on where the cut falls among the
    // pictures; the announced 4.0 s is fixed by the fixture. The same note is expected on standard
    // output from both probe and convert, each with exit code 0.
    const QRegularExpression note(
        QStringLiteral("note: only [0-9]+\\.[0-9] s of 4\\.0 s could be read\n"));
    const ProgramRun probed = RunProgram(kCli, {"probe", source});
    EXPECT_EQ(probed.exitCode, 0) << qPrintable(probed.err);
    EXPECT_TRUE(note.match(probed.out).hasMatch()) << qPrintable(probed.out);
    const ProgramRun converted = RunProgram(kCli, {"convert", source, work.File("short.qma")});
    EXPECT_EQ(converted.exitCode, 0) << qPrintable(converted.err);
    EXPECT_TRUE(note.match(converted.out).hasMatch()) << qPrintable(converted.out);

    // The counter-check: a movie that is read to its end must not carry the note.
    const ProgramRun whole = RunProgram(kCli, {"probe", Sources::Get().Path("base.mp4")});
    EXPECT_FALSE(whole.out.contains(QLatin1String("could be read")));
}

TEST_F(RealSources, SoundWithoutPictureIsRefusedAsSuch) {
    for (const char* file : {"sound.mpa", "sound.wma"}) {
        const ProgramRun r = RunProgram(kCli, {"probe", Sources::Get().Path(file)});
        EXPECT_NE(r.exitCode, 0) << file;
        EXPECT_TRUE(r.err.contains(QLatin1String("no picture"))) << file << qPrintable(r.err);
    }
}

// --- big boards ---

double Psnr(const QImage& a, const QImage& b) {
    // A null picture has no pixels and would make the mean below divide by zero.
    if (a.size() != b.size() || a.isNull()) {
        ADD_FAILURE() << "sizes differ";
        return 0;
    }
    double squares = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                squares += double(d) * d;
            }
        }
    }
    const double mse = squares / (3.0 * a.width() * a.height());
    // Identical pictures have no finite value, so 99 stands in for it and still compares as better
    // than real results. If every channel is off by one, the mean square is 1 and the result about
    // 48.1 dB.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The best a board file can hold: every channel cut to its top 6 bits.
QImage SixBits(QImage picture) {
    for (int y = 0; y < picture.height(); ++y) {
        // The cast needs a 32-bit pixel format, which callers ensure by converting to RGB32. The
        // picture is taken by value and detaches at its first write, so the caller's own stays as
        // it was. A channel of 255 becomes 252.
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            row[x] = qRgb(qRed(row[x]) & 0xfc, qGreen(row[x]) & 0xfc, qBlue(row[x]) & 0xfc);
        }
    }
    return picture;
}

TEST_F(RealSources, BigBoardsAreAsSharpAsTheSourceScaledStraightToThem) {
    const QString source = Sources::Get().Path("hd.mp4");
    // 2 s at 25 fps on boards that keep one frame in 22 and in 6 at 30 fps: the board shows
    // the source frames on screen at k x 22 / 30 and k x 6 / 30 seconds.
    const struct {
        const char* format;
        const char* modules;
        const char* moduleSize;
        int width, height;
        // Source frame numbers, counted from 0 to 49. For the first board, 22 / 30 s x 25 is 18.3
        // and twice that 36.7, cut to 18 and 36; the third step would be 55, past the end. For the
        // second, each step is exactly 5 frames.
        std::vector<int> shown;
    } cases[] = {
        {".qmd", "64x32", "16x16", 1024, 512, {0, 18, 36}},
        {".qma", "16x8", "32x32", 512, 256, {0, 5, 10, 15, 20, 25, 30, 35, 40, 45}},
    };
    for (const auto& c : cases) {
        const auto pictures = ConvertAndDecode(
            work, source, c.format, {"--modules", c.modules, "--module-size", c.moduleSize});
        // Decoded and reference pictures are paired by index below, so the counts have to agree
        // before the comparison means anything.
        ASSERT_EQ(pictures.size(), c.shown.size()) << c.format;
        const QString folder = work.File(QStringLiteral("straight%1/").arg(c.width));
        QDir().mkpath(folder);
        QStringList shown;
        for (const int n : c.shown) {
            // The comma is escaped because a bare one would end the filter in ffmpeg's filter
            // text. Joined by plus signs, the terms are non-zero for any listed frame, which is
            // what select keeps.
            shown << QStringLiteral("eq(n\\,%1)").arg(n);
        }
        // Passthrough writes just the selected frames; at a constant rate ffmpeg would fill the
        // gaps between them with copies and the numbering of the files would no longer match.
        Sources::Get().Run({"-i", source, "-vf",
                            QStringLiteral("select=%1,scale=%2:%3")
                                .arg(shown.join(u'+'))
                                .arg(c.width)
                                .arg(c.height),
                            "-fps_mode", "passthrough", folder + "ref_%04d.png"});
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const QImage straight =
                QImage(folder + QStringLiteral("ref_%1.png").arg(i + 1, 4, 10, QLatin1Char('0')))
                    .convertToFormat(QImage::Format_RGB32);
            // The limit is worked out for each picture, since the loss from cutting to six bits
            // depends on its colours. An output may fall 2 dB below it: at a limit of 45 dB, 43
            // still passes.
            const double best = Psnr(SixBits(straight), straight);
            const double got = Psnr(pictures[i], straight);
            EXPECT_GE(got, best - 2.0) << c.format << " frame " << i + 1 << ": " << got
                                       << " dB, the 6-bit limit " << best << " dB";
        }
    }
}

TEST_F(RealSources, BoardsThePreviewFramesFillNeverReadTheSource) {
    const QString original = Sources::Get().Path("hd.mp4");
    const QString source = work.File("hd.mp4");
    // The test deletes its source further down, so it works on a copy; the shared original has to
    // stay for other tests.
    ASSERT_TRUE(QFile::copy(original, source));
    const ToolPaths paths = ResolveToolPaths(work.Path(), work.File("data"));
    ASSERT_TRUE(PrepareWorkFolders(paths));
    NullProgress progress;
    const SourceLoad load = LoadSource(source, paths, progress);
    ASSERT_TRUE(load.outcome) << qPrintable(load.outcome.detail);
    const WriterContext context{load.media, paths, progress, 0};
    // Returns the bytes of the written file, or nothing when writing fails, so a single comparison
    // covers both success and content. The crop is the whole preview, which leaves the board's
    // size as the only difference between the calls.
    const auto write = [&](int across, int down, const QString& name) {
        ConvertParams p;
        p.sourcePath = source;
        p.outputPath = work.File(name);
        p.format = BoardFormat::Qmd;
        p.modulesAcross = across;
        p.modulesDown = down;
        p.crop = {0, 0, std::uint32_t(load.media.previewWidth),
                  std::uint32_t(load.media.previewHeight)};
        return WriteQmdFile(p, context).ok ? TempFolder::ReadFile(p.outputPath) : QByteArray();
    };
    const QByteArray small = write(8, 4, "small.qmd");
    ASSERT_FALSE(small.isEmpty());
    // The big board has to succeed while the source is there, so that its failure later can be put
    // down to the missing source.
    ASSERT_FALSE(write(64, 32, "big.qmd").isEmpty());

    // Without the source the small board still comes out the same; the big one cannot.
    ASSERT_TRUE(QFile::remove(source));
    // A new file name rules out reading the earlier result again. The bytes have to match exactly,
    // which shows that the small board is made from the frames already loaded.
    EXPECT_EQ(write(8, 4, "small again.qmd"), small);
    EXPECT_TRUE(write(64, 32, "big again.qmd").isEmpty());
}

} // namespace
