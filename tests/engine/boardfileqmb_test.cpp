/*
 * Builds .qmb files of both variants from fake access units, reads them with ReadQmbFile and has
 * RestoreQmbStream give the H.264 stream back from the file and that reading. The length table
 * keeps just 16 bits a unit, so several tests check how longer units are found again from picture
 * starts, the stream's size and maxUnitBytes. Others damage one part of a valid file at a time and
 * expect a problem that names it. The last ones hand streams to ffmpeg and check the decoded
 * pictures.
 */
#include "boardfilefixtures.h"
#include "boardfilespan.h"
#include "engine/readers/boardfileqmb.h"
#include "engine/readers/boardfilereader.h"
#include "engine/readers/boardfilestreamdecode.h"
#include "engine/readers/h264pictures.h"
#include "tempfolder.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString Lines(const BoardFileReport& r) {
    return r.problems.join(u'\n');
}

QByteArray Joined(const std::vector<QByteArray>& units) {
    QByteArray all;
    for (const QByteArray& u : units) {
        all += u;
    }
    return all;
}

// The sum is 3500 and the longest unit 1200; the table of seven 2-byte entries ends at 64 + 14 =
// 78, so the stream starts at 80. The lines expected in kDamages carry these numbers and change
// with the sizes.
const std::vector<int> kSizes = {900, 300, 310, 280, 1200, 250, 260};

// A picture begins at a slice unit whose first_mb_in_slice is 0 (the bit behind its header);
// parameter sets and the later slices of a picture do not begin one.
TEST(StreamPictures, CountsTheSliceUnitsThatBeginAPicture) {
    const QByteArray four("\0\0\0\1", 4);
    const QByteArray three("\0\0\1", 3);
    // The low five bits of the byte after a start code are the unit's type: 0x65 gives 5 and 0x41
    // gives 1, both slices. The next byte decides: 0x88 has its top bit set, so first_mb_in_slice
    // is 0 and a picture begins, while 0x40 has it clear. The filler is x because a hex digit
    // there would be read as part of the escape before it.
    const struct {
        const char* what;
        QByteArray stream;
        int pictures;
    } cases[] = {
        {"none", QByteArray(), 0},
        {"parameter sets only", four + "\x67\x42" + four + "\x68\xce", 0},
        {"IDR and non-IDR", four + "\x65\x88xx" + four + "\x41\x9axx" + three + "\x41\x9bxx", 3},
        {"a second slice of one picture", four + "\x65\x88xx" + three + "\x65\x40xx", 1},
        {"unit cut off after its header", four + "\x65\x88xx" + four + "\x41", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountStreamPictures(c.stream), c.pictures) << c.what;
    }
}

TEST(BoardFileQmb, SoundFilesOfBothVariantsReadOkAndGiveTheStreamBack) {
    for (const bool qmc1 : {false, true}) {
        SCOPED_TRACE(qmc1 ? "QMC1" : "QMB2");
        const std::vector<QByteArray> units = FakeAccessUnits(kSizes);
        const QByteArray file = BuildQmbFile(qmc1, 128, 64, units);
        const QmbReading reading = ReadQmbFile(Span(file));
        EXPECT_TRUE(reading.report.Sound()) << qPrintable(Lines(reading.report));
        ASSERT_TRUE(reading.decodable);
        // BuildQmbFile overwrites the start codes, so equality here shows that they are put back,
        // beyond the lengths being right.
        EXPECT_EQ(RestoreQmbStream(Span(file), reading), Joined(units));
        QStringList keys;
        for (const BoardFileField& f : reading.report.fields) {
            keys.append(f.key);
        }
        // The fields come in file order. The variants swap frameTotal and reserved, while
        // frameBytes, dataOffset and maxUnitBytes keep the indexes 3, 7 and 8 in both, which tests
        // below rely on.
        EXPECT_EQ(keys.join(u' '),
                  qmc1 ? "magic imageWidth imageHeight frameBytes reserved framePeriod tableOffset "
                         "dataOffset maxUnitBytes frameTotal headerCrc headerCheck filler"
                       : "magic imageWidth imageHeight frameBytes frameTotal framePeriod "
                         "tableOffset dataOffset maxUnitBytes reserved headerCrc filler");
    }
}

TEST(BoardFileQmb, TableRoundingForOneAndNineUnits) {
    // The table starts at 64 with 2 bytes a unit and is padded to 16: one unit ends at 66 and
    // gives 80, eight end exactly at 80 and need no padding, nine end at 82 and give 96.
    for (const auto& [count, dataOffset] :
         {std::pair{1, "80"}, std::pair{8, "80"}, std::pair{9, "96"}}) {
        const std::vector<int> sizes(static_cast<std::size_t>(count), 200);
        // The odd board of 45 x 15 has pictures of 46 x 16, so the fake stream is made for the
        // even size.
        const QmbReading r =
            ReadQmbFile(Span(BuildQmbFile(false, 45, 15, FakeAccessUnits(sizes, 46, 16))));
        EXPECT_TRUE(r.report.Sound()) << count << qPrintable(Lines(r.report));
        EXPECT_EQ(r.report.fields[3].value, "2208"); // 46 x 16 x 3
        EXPECT_EQ(r.report.fields[7].value, dataOffset);
    }
}

TEST(BoardFileQmb, UnitsOf65536BytesOrMoreAreFoundAgainFromTheStream) {
    // A 70000-byte unit is entered as 4464, one of 140000 bytes as 8928.
    const std::vector<QByteArray> units = FakeAccessUnits({900, 70000, 300, 140000, 280});
    // The table's sum is 14872 and the stream has 211480 bytes, so 196608 = 3 x 65536 are
    // unaccounted for: one wrap belongs to unit 2, two to unit 4. Picture starts and the
    // maxUnitBytes of 140000 narrow down which.
    const QByteArray file = BuildQmbFile(true, 128, 64, units);
    const QmbReading reading = ReadQmbFile(Span(file));
    EXPECT_TRUE(reading.report.Sound()) << qPrintable(Lines(reading.report));
    EXPECT_EQ(reading.report.fields[8].value, "140000");
    EXPECT_TRUE(AnyLineHolds(reading.report.notes, "low 16 bits: 2, 4"));
    EXPECT_FALSE(AnyLineHolds(reading.report.notes, "more than one way"));
    EXPECT_EQ(RestoreQmbStream(Span(file), reading), Joined(units));
}

TEST(BoardFileQmb, ALongUnitsDecoyIsUndoneOrNamedWhenItFitsAsWell) {
    // Where the short reading of the 70000-byte unit would end, the bytes look like a picture
    // start. Taking it makes the next unit 65836 bytes long, so no unit reaches maxUnitBytes
    // 70000: the guess is undone and the true lengths are found.
    std::vector<QByteArray> units = FakeAccessUnits({900, 70000, 300, 280});
    // The + 4 steps over the start code. 0x41 is a slice header and 0x80 sets the first_mb bit,
    // which together pass for a new picture.
    units[1][4464 + 4] = 0x41;
    units[1][4464 + 5] = static_cast<char>(0x80);
    QByteArray file = BuildQmbFile(false, 128, 64, units);
    QmbReading reading = ReadQmbFile(Span(file));
    EXPECT_TRUE(reading.report.Sound()) << qPrintable(Lines(reading.report));
    EXPECT_FALSE(AnyLineHolds(reading.report.notes, "more than one way"));
    EXPECT_EQ(RestoreQmbStream(Span(file), reading), Joined(units));

    // With a longer unit behind it, the decoy reading fits every rule too: that is said.
    units = FakeAccessUnits({900, 70000, 300, 140000, 280});
    // The decoy reading gives units 2 to 4 as 4464, 65836 and 140000 bytes: the shortfall is still
    // three times 65536 and the longest unit still 140000, so nothing rules it out.
    units[1][4464 + 4] = 0x41;
    units[1][4464 + 5] = static_cast<char>(0x80);
    file = BuildQmbFile(false, 128, 64, units);
    reading = ReadQmbFile(Span(file));
    EXPECT_TRUE(AnyLineHolds(reading.report.notes, "more than one way"));
}

TEST(BoardFileQmb, LongUnitsThatCannotBePlacedAreNamed) {
    std::vector<QByteArray> units = FakeAccessUnits({900, 70000, 300});
    QByteArray file = BuildQmbFile(false, 128, 64, units);
    // Unit 3 no longer begins with a picture: no placement works.
    const int unit3 = 80 + 900 + 70000;
    // 0x47 has type 7, a parameter set, so the place where unit 3 starts no longer begins a
    // picture.
    file[unit3 + 4] = 0x47;
    const QmbReading reading = ReadQmbFile(Span(file));
    EXPECT_TRUE(AnyLineHolds(reading.report.problems, "cannot be placed on the stream"))
        << qPrintable(Lines(reading.report));
    // The board's reading still gives a stream of the same size to decode.
    EXPECT_EQ(RestoreQmbStream(Span(file), reading).size(), 900 + 70000 + 300);
}

// One way to spoil a valid file, and the text a problem must then contain. With refreshCheck the
// header's checks are made right again, so the changed field itself has to be noticed and not
// merely a wrong CRC; it is false where the check is the subject or no whole header is left.
struct Damage {
    const char* name;
    std::function<void(QByteArray& file, int frameTotalAt, int reservedAt)> apply;
    bool refreshCheck;
    const char* line;
};

// Seven units at dataOffset 80; the stream is 3500 bytes.
const std::vector<Damage> kDamages = {
    {"imageWidth zero", [](QByteArray& f, int, int) { SetWord16(f, 4, 0); }, true,
     "imageWidth is 0"},
    {"imageWidth", [](QByteArray& f, int, int) { SetWord16(f, 4, 129); }, true,
     "frameBytes is 24576; pictures of 130 x 64"},
    {"imageHeight", [](QByteArray& f, int, int) { SetWord16(f, 6, 0); }, true, "imageHeight is 0"},
    {"frameBytes", [](QByteArray& f, int, int) { SetWord32(f, 8, 24575); }, true,
     "frameBytes is 24575"},
    {"frameTotal", [](QByteArray& f, int at, int) { SetWord32(f, at, 9); }, true,
     "dataOffset is 80; the length table of 9 entries ends at 82"},
    {"frameTotal zero", [](QByteArray& f, int at, int) { SetWord32(f, at, 0); }, true,
     "frameTotal is 0"},
    {"frameTotal huge", [](QByteArray& f, int at, int) { SetWord32(f, at, 0x10000000); }, true,
     "the length table of 268435456 entries runs past the end of the file"},
    {"reserved", [](QByteArray& f, int, int at) { f[at + 2] = 1; }, true, "reserved bytes"},
    {"framePeriod zero", [](QByteArray& f, int, int) { SetWord16(f, 16, 0); }, true,
     "framePeriod is 0, not 1800 divided by a whole frame rate"},
    {"framePeriod", [](QByteArray& f, int, int) { SetWord16(f, 16, 1799); }, true,
     "framePeriod is 1799"},
    {"tableOffset", [](QByteArray& f, int, int) { SetWord16(f, 18, 0); }, true,
     "tableOffset is 0, not 64"},
    {"dataOffset", [](QByteArray& f, int, int) { SetWord32(f, 20, 96); }, true,
     "dataOffset is 96; the length table of 7 entries ends at 78"},
    {"dataOffset past the end", [](QByteArray& f, int, int) { SetWord32(f, 20, 1u << 30); }, true,
     "no stream: dataOffset 1073741824"},
    {"maxUnitBytes", [](QByteArray& f, int, int) { SetWord32(f, 24, 1000); }, true,
     "maxUnitBytes is 1000; the longest access unit is 1200 bytes"},
    {"maxUnitBytes wrapped", [](QByteArray& f, int, int) { SetWord32(f, 24, 70000); }, true,
     "they must fall short of the stream's 3500 bytes by a multiple of 65536"},
    {"headerCrc", [](QByteArray& f, int, int) { f[33] ^= 0x80; }, false, "headerCrc is"},
    {"field with a stale CRC", [](QByteArray& f, int, int) { SetWord16(f, 16, 36); }, false,
     "headerCrc is"},
    {"table entry", [](QByteArray& f, int, int) { SetWord16(f, 66, 301); }, true,
     "the table's lengths add up to 3501 bytes; the stream after dataOffset holds 3500"},
    {"entries shifted",
     [](QByteArray& f, int, int) {
         // Entry i, from 0, is at 64 + 2i, so units 2 and 3 become 290 and 320. Their sum stays
         // 610 and the total still fits; unit 3 alone is looked for 10 bytes early, at 1190
         // instead of 1200.
         SetWord16(f, 66, 290);
         SetWord16(f, 68, 320);
     },
     true, "access units (from 1) that do not begin with a picture where the table puts them: 3"},
    {"truncated stream", [](QByteArray& f, int, int) { f.chop(100); }, true,
     "the stream after dataOffset holds 3400"},
    {"table padding", [](QByteArray& f, int, int) { f[79] = 1; }, true,
     "the padding after the length table is not zero (byte 79)"},
    {"no stream", [](QByteArray& f, int, int) { f.truncate(80); }, true,
     "no stream: dataOffset 80 is at or past the end of the file"},
    {"table past the end", [](QByteArray& f, int, int) { f.truncate(70); }, true,
     "the length table of 7 entries runs past the end of the file: it ends at 78, the file has 70 "
     "bytes"},
    {"short file", [](QByteArray& f, int, int) { f.truncate(50); }, false,
     "the file is 50 bytes, shorter than its 64-byte header"},
};

TEST(BoardFileQmb, EveryDamageIsNamedAndTheStreamCanStillBeRestored) {
    for (const bool qmc1 : {false, true}) {
        const QByteArray sound = BuildQmbFile(qmc1, 128, 64, FakeAccessUnits(kSizes));
        std::vector<Damage> damages = kDamages;
        if (qmc1) {
            // QMB2 has no check word, so this damage joins a copy of the list for QMC1 alone.
            damages.push_back({"headerCheck", [](QByteArray& f, int, int) { f[34] ^= 1; }, false,
                               "headerCheck is"});
        }
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(qmc1 ? "QMC1 " : "QMB2 ") + damage.name);
            QByteArray file = sound;
            // frameTotal is at 12 and reserved at 28 in QMB2, the other way round in QMC1.
            damage.apply(file, qmc1 ? 28 : 12, qmc1 ? 12 : 28);
            if (damage.refreshCheck && file.size() >= 64) {
                RefreshHeaderCheck(file);
            }
            const BoardFileReport report = InspectBoardFile(Span(file));
            EXPECT_FALSE(report.Sound());
            EXPECT_TRUE(AnyLineHolds(report.problems, QString::fromLatin1(damage.line)))
                << qPrintable(Lines(report));
            const QmbReading reading = ReadQmbFile(Span(file));
            const QByteArray stream = RestoreQmbStream(Span(file), reading);
            // However the header contradicts itself, the restored stream must have just the length
            // the reading announced.
            EXPECT_EQ(static_cast<std::uint64_t>(stream.size()), reading.streamBytes);
        }
    }
}

TEST(BoardFileQmb, StreamDecoderNamesAMissingFfmpeg) {
    // The path leads nowhere, so this test runs without ffmpeg installed.
    const StreamPictures result =
        DecodeH264Stream(QStringLiteral("/nonexistent/ffmpeg"), QByteArray(100, 'x'), 16, 8,
                         [](int, const QImage&) { return true; });
    EXPECT_EQ(result.pictures, 0);
    EXPECT_TRUE(
        AnyLineHolds(result.problems, "ffmpeg could not be started from /nonexistent/ffmpeg"));
}

TEST(BoardFileQmb, StreamDecoderGivesEveryPictureCutToTheBoard) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    TempFolder folder;
    const QString stream = folder.File(QStringLiteral("clip.264"));
    QProcess make;
    // H.264 in yuv420p needs even sizes, so the stream is 46 x 16 and the decoder has to cut the
    // last column and row for the 45 x 15 board.
    make.start(ffmpeg,
               {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=46x16:rate=10", "-frames:v", "6",
                "-c:v", "libx264", "-pix_fmt", "yuv420p", "-f", "h264", stream});
    ASSERT_TRUE(make.waitForFinished(60000));
    PictureMap pictures;
    const StreamPictures result = DecodeH264Stream(ffmpeg, TempFolder::ReadFile(stream), 45, 15,
                                                   [&](int n, const QImage& picture) {
                                                       pictures[n] = picture;
                                                       return true;
                                                   });
    EXPECT_TRUE(result.problems.isEmpty()) << qPrintable(result.problems.join(u'\n'));
    EXPECT_EQ(result.pictures, 6);
    ASSERT_EQ(pictures.size(), 6u);
    // Pictures are numbered from 1, so the sixth is found under 6.
    EXPECT_EQ(pictures.at(6).size(), QSize(45, 15));
    // A damaged stream still decodes as far as ffmpeg gets, and says so.
    QByteArray broken = TempFolder::ReadFile(stream);
    broken.truncate(broken.size() / 2);
    const StreamPictures partial =
        DecodeH264Stream(ffmpeg, broken, 45, 15, [](int, const QImage&) { return true; });
    // How many pictures half the bytes still hold depends on the encoder, so the test asks just
    // for fewer than six.
    EXPECT_LT(partial.pictures, 6);
}

} // namespace
