/*
 * Checks saving, reading, replacing and removing named board profiles in a settings file, together
 * with the remembered last board. Each test works on an INI file in a temporary folder of its own
 * and starts from one valid profile, changing single values to provoke a refusal. Refusals are
 * compared by their full message, so a changed wording or a changed order of the checks shows up
 * here. The last test makes sure that boards and dialog settings share the file without touching
 * each other.
 */
#include "texts/boardstore.h"
#include "texts/dialogsettings.h"

#include "tempfolder.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

// The order of the members matters: the store's path comes from the folder, so the folder is built
// first. It is also destroyed last, so it still exists when QSettings writes its pending changes
// on destruction.
struct SettingsFile {
    TempFolder folder;
    QSettings store{folder.File("Clipvane.conf"), QSettings::IniFormat};
};

// Every value here has to be one that StoreBoard accepts, because the refusal tests change a
// single value and expect the message about that one.
BoardProfile Board(const QString& name) {
    BoardProfile p;
    p.name = name;
    p.modulesAcross = 12;
    p.modulesDown = 1;
    p.moduleWidth = 16;
    p.moduleHeight = 8;
    p.movieFormat = BoardFormat::Qmd;
    p.stillFormat = BoardFormat::Qib;
    p.fps = 24;
    p.filter = {true, 35};
    p.correction = {true, {2.2, 2.45, 2.6}, 85, {100, 96, 91}};
    return p;
}

TEST(BoardStore, SavedBoardsReadBackWithEveryValueAndSortedNames) {
    SettingsFile file;
    // The names hold a space, Korean text and characters with a meaning in INI files (= ; , %).
    // The expected order ignores case: "a=b;c,d%" comes before "Counter", though a capital C has
    // the lower character code.
    const QStringList names{QStringLiteral("window strip"), QStringLiteral("Counter"),
                            QStringLiteral("가게 앞 (8×4)"), QStringLiteral("a=b;c,d%")};
    for (const QString& name : names) {
        ASSERT_TRUE(StoreBoard(file.store, Board(name), false)) << qPrintable(name);
    }
    // A fresh look at the file: what was written is what the next start reads.
    QSettings again(file.folder.File("Clipvane.conf"), QSettings::IniFormat);
    EXPECT_EQ(BoardNames(again),
              (QStringList{QStringLiteral("a=b;c,d%"), QStringLiteral("Counter"),
                           QStringLiteral("window strip"), QStringLiteral("가게 앞 (8×4)")}));
    for (const QString& name : names) {
        const BoardLookup back = ReadBoard(again, name);
        ASSERT_TRUE(back.outcome) << qPrintable(back.outcome.detail);
        EXPECT_EQ(back.profile, Board(name)) << qPrintable(name);
    }
}

TEST(BoardStore, ABoardOfTheSameNameIsReplacedOnlyWhenAsked) {
    SettingsFile file;
    ASSERT_TRUE(StoreBoard(file.store, Board(QStringLiteral("Shop front")), false));
    BoardProfile other = Board(QStringLiteral("Shop front"));
    other.fps = 10;
    // Replacing must swap the whole profile, so the correction saved earlier may not survive
    // beside the new fps.
    other.correction = {};
    const Outcome refused = StoreBoard(file.store, other, false);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.detail, QStringLiteral("a board is already saved as \"Shop front\""));
    // Still 24, not 10: the refused call wrote nothing.
    EXPECT_EQ(ReadBoard(file.store, QStringLiteral("Shop front")).profile.fps, 24);
    ASSERT_TRUE(StoreBoard(file.store, other, true));
    EXPECT_EQ(ReadBoard(file.store, QStringLiteral("Shop front")).profile, other);
}

TEST(BoardStore, RefusalsNameTheCauseAndChangeNothing) {
    SettingsFile file;
    ASSERT_TRUE(StoreBoard(file.store, Board(QStringLiteral("Counter")), false));
    // Written out first, so the bytes read next already hold the board "Counter" and can serve as
    // the reference.
    file.store.sync();
    const QByteArray before = file.folder.Read("Clipvane.conf");
    BoardProfile bad = Board(QStringLiteral("Shop"));
    bad.correction.brightness = 101;
    // The calls run while this table is being built, so all five refusals have happened before the
    // loop looks at them. The bad name is refused even with replacing allowed.
    struct Case {
        const char* what;
        Outcome outcome;
        const char* detail;
    } cases[] = {
        {"bad value", StoreBoard(file.store, bad, false),
         "the brightness must be 10 to 100 % (got 101)"},
        {"bad name", StoreBoard(file.store, Board(QStringLiteral("a/b")), true),
         "a board name may not hold '/' or '\\' (got \"a/b\")"},
        {"remove missing", RemoveBoard(file.store, QStringLiteral("Shop")),
         "no board is saved as \"Shop\""},
        {"read missing", ReadBoard(file.store, QStringLiteral("Shop")).outcome,
         "no board is saved as \"Shop\""},
        {"read empty name", ReadBoard(file.store, QString()).outcome,
         "a board name must be 1 to 64 characters (got 0)"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.outcome) << c.what;
        EXPECT_EQ(c.outcome.detail.toStdString(), c.detail) << c.what;
    }
    // Brings anything a refused call had changed into the file, where the comparison would find
    // it.
    file.store.sync();
    EXPECT_EQ(file.folder.Read("Clipvane.conf"), before);
}

// Values changed directly in the file bypass the checks made on saving, so reading has to check
// again.
TEST(BoardStore, AStoredValueOutOfRangeIsRefusedWhenRead) {
    SettingsFile file;
    ASSERT_TRUE(StoreBoard(file.store, Board(QStringLiteral("Counter")), false));
    file.store.setValue(QStringLiteral("Boards/Counter/whiteGreen"), 20);
    EXPECT_EQ(ReadBoard(file.store, QStringLiteral("Counter")).outcome.detail,
              QStringLiteral("the saved board \"Counter\": the green gain must be 50 to 100 % "
                             "(got 20)"));
    // The green gain of 20 is still stored, yet the message is now about the format: reading
    // checks the movie format before the gain.
    file.store.setValue(QStringLiteral("Boards/Counter/movieFormat"), QStringLiteral("QIA"));
    EXPECT_EQ(ReadBoard(file.store, QStringLiteral("Counter")).outcome.detail,
              QStringLiteral("the saved board \"Counter\": the movie format \"QIA\" is not QMB2, "
                             "QMC1, QMA or QMD"));
}

TEST(BoardStore, RemovingForgetsTheBoardAndTheLastChoiceOfIt) {
    SettingsFile file;
    ASSERT_TRUE(StoreBoard(file.store, Board(QStringLiteral("Counter")), false));
    ASSERT_TRUE(StoreBoard(file.store, Board(QStringLiteral("Shop")), false));
    EXPECT_TRUE(ReadLastBoard(file.store).isEmpty());
    StoreLastBoard(file.store, QStringLiteral("Shop"));
    EXPECT_EQ(ReadLastBoard(file.store), QStringLiteral("Shop"));
    // Removing a board other than the last chosen one leaves that choice alone; removing "Shop"
    // itself clears it.
    ASSERT_TRUE(RemoveBoard(file.store, QStringLiteral("Counter")));
    EXPECT_EQ(ReadLastBoard(file.store), QStringLiteral("Shop"));
    ASSERT_TRUE(RemoveBoard(file.store, QStringLiteral("Shop")));
    EXPECT_TRUE(ReadLastBoard(file.store).isEmpty());
    EXPECT_TRUE(BoardNames(file.store).isEmpty());
}

TEST(BoardStore, BoardsLeaveTheDialogSectionAsItWas) {
    SettingsFile file;
    DialogSettings dialog;
    dialog.job.modulesAcross = 5;
    dialog.movieFormat = BoardFormat::Qmc1;
    SaveDialogSettings(file.store, dialog);
    file.store.beginGroup(QStringLiteral("GLBSET"));
    const QStringList keys = file.store.childKeys();
    // The group has to be closed before the next calls, since QSettings takes keys relative to the
    // open group.
    file.store.endGroup();
    // The board bears the name of the dialog's own section, so a board stored at the top level
    // instead of below "Boards" would land among the dialog's keys.
    ASSERT_TRUE(StoreBoard(file.store, Board(QStringLiteral("GLBSET")), false));
    StoreLastBoard(file.store, QStringLiteral("GLBSET"));
    file.store.beginGroup(QStringLiteral("GLBSET"));
    EXPECT_EQ(file.store.childKeys(), keys);
    EXPECT_TRUE(file.store.childGroups().isEmpty());
    file.store.endGroup();
    const DialogSettings back = LoadDialogSettings(file.store);
    EXPECT_EQ(back.job.modulesAcross, 5);
    EXPECT_EQ(back.movieFormat, BoardFormat::Qmc1);
    EXPECT_EQ(file.store.childGroups(),
              (QStringList{QStringLiteral("Boards"), QStringLiteral("GLBSET"),
                           QStringLiteral("LastBoard")}));
}

} // namespace
