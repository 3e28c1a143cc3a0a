// Board profiles: the record's check, the JSON file and what a board puts into a job.
#include "engine/board/boardprofile.h"
#include "engine/board/boardprofilefile.h"
#include "engine/board/jobcheck.h"

#include "tempfolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks a board profile at each place it is used: the range check on the record itself, the
// lookup of format names, the copying into a convert job and back, and the JSON file. Most tests
// start from the one sound board built here, alter a single thing and compare the refusal text, so
// a failure points at one rule. The board is returned by value, so a change made in one case
// cannot reach the next. The record check words its refusals for a reader ("modules down"), while
// the file reader names the JSON key ("modulesAcross").
BoardProfile ShopFront() {
    BoardProfile p;
    p.name = QStringLiteral("Shop front");
    p.modulesAcross = 8;
    p.modulesDown = 4;
    p.moduleWidth = 32;
    p.moduleHeight = 32;
    p.movieFormat = BoardFormat::Qmc1;
    p.stillFormat = BoardFormat::Qib;
    p.fps = 25;
    p.filter = {true, 20};
    // The three gammas are equal on purpose: the export test relies on this board having its gamma
    // written as a single number. The gains differ, so a mix-up of channels shows in the round
    // trips.
    p.correction = {true, {2.5, 2.5, 2.5}, 80, {100, 95, 90}};
    return p;
}

// One change to a sound profile and the exact text the check must answer with. The text doubles as
// the expected verdict, since an empty one means the profile has to pass.
struct ProfileCase {
    const char* what;
    std::function<void(BoardProfile&)> change;
    const char* detail; // "" when the profile is sound
};

TEST(BoardProfileCheck, EveryValueOutsideItsRangeIsRefusedByName) {
    // Many of the values sit one step past a limit: 65 characters, 1025 modules, 121 frames per
    // second, level 101, brightness 9, gain 49. The name of 64 Hangul characters takes 192 bytes
    // in UTF-8 and still passes, so the length is counted in characters and not in bytes. Channel
    // lists run red, green, blue, so index 2 must be reported as blue and index 1 as green.
    const ProfileCase cases[] = {
        {"sound", [](BoardProfile&) {}, ""},
        {"64 characters", [](BoardProfile& p) { p.name = QString(64, u'가'); }, ""},
        {"empty name", [](BoardProfile& p) { p.name.clear(); },
         "a board name must be 1 to 64 characters (got 0)"},
        {"long name", [](BoardProfile& p) { p.name = QString(65, u'x'); },
         "a board name must be 1 to 64 characters (got 65)"},
        {"slash", [](BoardProfile& p) { p.name = QStringLiteral("a/b"); },
         "a board name may not hold '/' or '\\' (got \"a/b\")"},
        {"backslash", [](BoardProfile& p) { p.name = QStringLiteral("a\\b"); },
         "a board name may not hold '/' or '\\' (got \"a\\b\")"},
        {"modules", [](BoardProfile& p) { p.modulesDown = 1025; },
         "modules down must be 1 to 1024 (got 1025)"},
        {"module size", [](BoardProfile& p) { p.moduleWidth = 0; },
         "the module width must be 1 to 64 pixels (got 0)"},
        {"fps", [](BoardProfile& p) { p.fps = 121; },
         "the frame rate must be 1 to 120 frames per second (got 121)"},
        {"filter", [](BoardProfile& p) { p.filter.level = 101; },
         "the filter level must be 0 to 100 (got 101)"},
        {"gamma", [](BoardProfile& p) { p.correction.gamma[2] = 4.5; },
         "the blue gamma must be 1.0 to 4.0 (got 4.5)"},
        {"gamma off",
         [](BoardProfile& p) {
             // The correction is switched off here and its gamma of 0.9 is refused all the same. A
             // board is checked whole, unlike a job, which skips the values of a correction that
             // is off.
             p.correction = {false, {0.9, 1, 1}, 100, {100, 100, 100}};
         },
         "the red gamma must be 1.0 to 4.0 (got 0.9)"},
        {"brightness", [](BoardProfile& p) { p.correction.brightness = 9; },
         "the brightness must be 10 to 100 % (got 9)"},
        {"gain", [](BoardProfile& p) { p.correction.white[1] = 49; },
         "the green gain must be 50 to 100 % (got 49)"},
        {"movie kind", [](BoardProfile& p) { p.movieFormat = BoardFormat::Qia; },
         "the movie format must be QMB2, QMC1, QMA or QMD"},
        {"still kind", [](BoardProfile& p) { p.stillFormat = BoardFormat::Qmd; },
         "the still format must be QIA or QIB"},
    };
    for (const ProfileCase& c : cases) {
        // A fresh board for every case, so that only this case's change can be the cause of a
        // refusal.
        BoardProfile p = ShopFront();
        c.change(p);
        const Outcome checked = CheckBoardProfile(p);
        EXPECT_EQ(checked.ok, *c.detail == '\0') << c.what;
        // Compared in full, which also requires the detail to be empty when the profile passes.
        EXPECT_EQ(checked.detail.toStdString(), c.detail) << c.what;
    }
}

// Brightness 5 is below the lower limit of 10. It passes while the correction is off, is refused
// once it is on, and 10 itself passes, so the limit is inclusive.
TEST(BoardProfileCheck, AJobChecksItsCorrectionOnlyWhenItIsOn) {
    MediaInfo media;
    media.previewWidth = 96;
    media.previewHeight = 64;
    ConvertParams job;
    // The crop covers the whole 96 x 64 preview, which leaves the correction as the only thing
    // that can be refused.
    job.crop = {0, 0, 96, 64};
    job.correction = {false, {2.5, 2.5, 2.5}, 5, {100, 100, 100}};
    EXPECT_TRUE(CheckJob(job, media));
    job.correction.enabled = true;
    EXPECT_EQ(CheckJob(job, media).detail,
              QStringLiteral("the brightness must be 10 to 100 % (got 5)"));
    job.correction.brightness = 10;
    EXPECT_TRUE(CheckJob(job, media));
}

TEST(BoardProfileFormats, NamesReadBackInAnyCaseAndOnlyForTheirKind) {
    for (const BoardFormat f :
         {BoardFormat::Qmb2, BoardFormat::Qmc1, BoardFormat::Qma, BoardFormat::Qmd}) {
        // The lower-case name must find the format too.
        EXPECT_EQ(MovieFormatNamed(BoardFormatName(f).toLower()), f);
        // A movie name looked up as a still gives no format instead of a wrong one; the loop below
        // checks the other direction.
        EXPECT_FALSE(StillFormatNamed(BoardFormatName(f)));
    }
    for (const BoardFormat f : {BoardFormat::Qia, BoardFormat::Qib}) {
        EXPECT_EQ(StillFormatNamed(BoardFormatName(f)), f);
        EXPECT_FALSE(MovieFormatNamed(BoardFormatName(f)));
    }
    EXPECT_EQ(BoardFormatName(BoardFormat::Qmb2), QStringLiteral("QMB2"));
    EXPECT_EQ(BoardFormatName(BoardFormat::Qma), QStringLiteral("QMA"));
    // The beginning of a name is not enough: QMB2 needs its digit.
    EXPECT_FALSE(MovieFormatNamed(QStringLiteral("QMB")));
}

// Only a QMB2 job takes over the board's movie format, here QMC1. QMA and QMD stay, and so does
// each still format: a QIA job remains QIA although the board prefers QIB.
TEST(BoardProfileJob, ABoardFillsTheJobAndKeepsTheFormatItsOutputChose) {
    const BoardProfile board = ShopFront(); // QMC1, QIB
    struct Case {
        BoardFormat job, after;
    } cases[] = {{BoardFormat::Qmb2, BoardFormat::Qmc1},
                 {BoardFormat::Qma, BoardFormat::Qma},
                 {BoardFormat::Qmd, BoardFormat::Qmd},
                 {BoardFormat::Qia, BoardFormat::Qia},
                 {BoardFormat::Qib, BoardFormat::Qib}};
    for (const Case& c : cases) {
        ConvertParams job;
        job.format = c.job;
        // Four different numbers, so a crop that was reset or had its fields swapped would show.
        // The crop belongs to the job and a board must not touch it.
        job.crop = {1, 2, 3, 4};
        ApplyBoardProfile(board, job);
        EXPECT_EQ(job.format, c.after) << BoardFormatName(c.job).toStdString();
        EXPECT_EQ(job.crop, (CropRect{1, 2, 3, 4}));
        // Reads the board back out of the job. The name and both formats are passed in because the
        // job has a single format, which may not be the board's; the other values have to come
        // from what was just applied.
        EXPECT_EQ(BoardProfileOf(board.name, job, board.movieFormat, board.stillFormat), board);
    }
}

TEST(BoardProfileFile, ExportThenImportGivesTheSameBoard) {
    TempFolder folder;
    BoardProfile perChannel = ShopFront();
    perChannel.correction.gamma = {2.2, 2.45, 2.6};
    BoardProfile off;
    // A name outside ASCII has to survive the file's encoding. The other fields keep their
    // defaults, so an untouched profile must be one that can be saved and loaded.
    off.name = QStringLiteral("창가 띠");
    for (const BoardProfile& p : {ShopFront(), perChannel, off}) {
        // All three boards go to the same path, so the second and third save must replace an
        // existing file.
        const QString path = folder.File(QStringLiteral("board.json"));
        ASSERT_TRUE(SaveBoardProfileFile(p, path));
        const BoardLookup back = LoadBoardProfileFile(path);
        ASSERT_TRUE(back.outcome) << qPrintable(back.outcome.detail);
        EXPECT_EQ(back.profile, p) << qPrintable(p.name);
    }
    // One gamma is written as one number, three that differ as three.
    EXPECT_TRUE(BoardProfileJson(ShopFront())[QStringLiteral("colourCorrection")]
                    .toObject()[QStringLiteral("gamma")]
                    .isDouble());
    EXPECT_EQ(BoardProfileJson(perChannel)[QStringLiteral("colourCorrection")]
                  .toObject()[QStringLiteral("gamma")]
                  .toArray()
                  .size(),
              3);
}

// The sound file with one change made to its JSON object.
QByteArray Edited(const std::function<void(QJsonObject&)>& edit) {
    // The edit works on the parsed object, so the bytes are always well-formed JSON and a refusal
    // comes from the field checks, not from the JSON parser.
    QJsonObject object = BoardProfileJson(ShopFront());
    edit(object);
    return QJsonDocument(object).toJson();
}

void EditCorrection(QJsonObject& o, const char* key, const QJsonValue& value) {
    // toObject() returns a copy, so the changed object has to be stored back below or the edit
    // would be lost.
    QJsonObject c = o[QStringLiteral("colourCorrection")].toObject();
    c[QLatin1String(key)] = value;
    o[QStringLiteral("colourCorrection")] = c;
}

// Each case spoils one thing and expects the full key path in the answer, such as
// colourCorrection.white.green for the second of three gains. For truncated and malformed bytes
// only the opening words are given, because the rest is the JSON parser's own message.
TEST(BoardProfileFile, BadFilesAreRefusedNamingTheFieldAndItsRange) {
    const QByteArray sound = BoardProfileFileBytes(ShopFront());
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* detail;
    } cases[] = {
        {"empty", "", "not a board file: illegal value at byte 0"},
        {"truncated", sound.left(sound.size() / 2), "not a board file: "},
        {"malformed", "{\"version\": 1,,}", "not a board file: "},
        {"an array", "[1, 2]", "not a board file: it holds no JSON object"},
        {"version 2", Edited([](QJsonObject& o) { o["version"] = 2; }),
         "version 2 is not one this program reads (it reads 1)"},
        {"no version", Edited([](QJsonObject& o) { o.remove("version"); }), "version is missing"},
        {"no fps", Edited([](QJsonObject& o) { o.remove("fps"); }), "fps is missing"},
        {"fps too high", Edited([](QJsonObject& o) { o["fps"] = 121; }),
         "fps must be a whole number from 1 to 120 (got 121)"},
        {"fps in parts", Edited([](QJsonObject& o) { o["fps"] = 29.97; }),
         "fps must be a whole number from 1 to 120 (got 29.97)"},
        {"modules as text", Edited([](QJsonObject& o) { o["modulesAcross"] = "8"; }),
         "modulesAcross must be a whole number from 1 to 1024 (got \"8\")"},
        {"module height", Edited([](QJsonObject& o) { o["moduleHeight"] = 65; }),
         "moduleHeight must be a whole number from 1 to 64 (got 65)"},
        {"empty name", Edited([](QJsonObject& o) { o["name"] = ""; }),
         "name: a board name must be 1 to 64 characters (got 0)"},
        {"name with slash", Edited([](QJsonObject& o) { o["name"] = "a/b"; }),
         "name: a board name may not hold '/' or '\\' (got \"a/b\")"},
        {"movie format", Edited([](QJsonObject& o) { o["movieFormat"] = "QIA"; }),
         "movieFormat must be QMB2, QMC1, QMA or QMD (got \"QIA\")"},
        {"still format", Edited([](QJsonObject& o) { o["stillFormat"] = 1; }),
         "stillFormat must be a text (got 1)"},
        {"filter level", Edited([](QJsonObject& o) {
             // Replaces the whole filter object, so a valid switch is supplied with it; otherwise
             // the missing switch could be reported in place of the level.
             o["stillFilter"] = QJsonObject{{"enabled", true}, {"level", -1}};
         }),
         "stillFilter.level must be a whole number from 0 to 100 (got -1)"},
        {"filter switch", Edited([](QJsonObject& o) {
             // The number 1 does not count as true. The level is valid, which leaves the switch as
             // the only fault.
             o["stillFilter"] = QJsonObject{{"enabled", 1}, {"level", 0}};
         }),
         "stillFilter.enabled must be true or false (got 1)"},
        {"no correction", Edited([](QJsonObject& o) { o.remove("colourCorrection"); }),
         "colourCorrection is missing"},
        {"gamma low", Edited([](QJsonObject& o) { EditCorrection(o, "gamma", 0.8); }),
         "colourCorrection.gamma must be a number from 1.0 to 4.0 (got 0.8)"},
        {"gamma of two", Edited([](QJsonObject& o) {
             // The list length is checked: one number or three are accepted, and two are refused
             // with the count.
             EditCorrection(o, "gamma", QJsonArray{2, 2});
         }),
         "colourCorrection.gamma must be one number or three (red, green, blue), got 2"},
        {"a gamma high", Edited([](QJsonObject& o) {
             EditCorrection(o, "gamma", QJsonArray{2, 2, 4.1});
         }),
         "colourCorrection.gamma must be a number from 1.0 to 4.0 (got 4.1)"},
        {"brightness", Edited([](QJsonObject& o) { EditCorrection(o, "brightness", 5); }),
         "colourCorrection.brightness must be a whole number from 10 to 100 (got 5)"},
        {"a gain low", Edited([](QJsonObject& o) {
             EditCorrection(o, "white", QJsonArray{100, 40, 100});
         }),
         "colourCorrection.white.green must be a whole number from 50 to 100 (got 40)"},
        {"two gains", Edited([](QJsonObject& o) {
             // Unlike gamma, the gains have no single-number form, and the answer quotes the list
             // as it was read.
             EditCorrection(o, "white", QJsonArray{100, 100});
         }),
         "colourCorrection.white must be three gains (red, green, blue), each a whole number "
         "from 50 to 100 (got [100,100])"},
        {"no switch", Edited([](QJsonObject& o) {
             // EditCorrection can only set a key, so the removal copies the object out and stores
             // it back by hand.
             QJsonObject c = o["colourCorrection"].toObject();
             c.remove("enabled");
             o["colourCorrection"] = c;
         }),
         "colourCorrection.enabled is missing"},
    };
    for (const Case& c : cases) {
        const BoardLookup read = ParseBoardProfileFile(c.bytes);
        EXPECT_FALSE(read.outcome) << c.what;
        EXPECT_TRUE(read.outcome.detail.startsWith(QString::fromUtf8(c.detail)))
            << c.what << ": " << qPrintable(read.outcome.detail);
        // A refused file yields a default profile, never one filled in up to the bad field.
        EXPECT_EQ(read.profile, BoardProfile()) << c.what;
    }
}

TEST(BoardProfileFile, AFailedSaveOrLoadNamesThePathAndLeavesTheOldFile) {
    TempFolder folder;
    // Readable but not JSON, so loading fails on the contents. That detail starts with the path,
    // while a file that cannot be opened starts with "cannot read ".
    const QString path = folder.Write(QStringLiteral("board.json"), "the earlier file");
    EXPECT_FALSE(LoadBoardProfileFile(path).outcome);
    EXPECT_TRUE(LoadBoardProfileFile(path).outcome.detail.startsWith(path + QStringLiteral(": ")));
    const BoardLookup missing = LoadBoardProfileFile(folder.File(QStringLiteral("none.json")));
    EXPECT_TRUE(missing.outcome.detail.startsWith(QStringLiteral("cannot read ")));
    // Saving does not create missing folders; it fails and names the path.
    const Outcome noFolder =
        SaveBoardProfileFile(ShopFront(), folder.File(QStringLiteral("no/such/board.json")));
    EXPECT_FALSE(noFolder);
    EXPECT_TRUE(noFolder.detail.contains(QStringLiteral("no/such"))) << qPrintable(noFolder.detail);
    EXPECT_EQ(folder.Read(QStringLiteral("board.json")), "the earlier file");
}

} // namespace
