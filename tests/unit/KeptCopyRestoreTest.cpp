// Putting back the player's own files that switches kept as .bak: which copy, what stays,
// all or nothing, and what a killed restore leaves for the next start.
#include "core/AppState.h"
#include "core/Errors.h"
#include "core/GameFolder.h"
#include "core/GameFolderHold.h"
#include "core/FolderChoice.h"
#include "core/GameVersion.h"
#include "core/KeptCopyRestore.h"
#include "core/PayloadStore.h"
#include "core/SideFiles.h"
#include "core/SwitchJournal.h"
#include "core/SwitchRecovery.h"

#include "Files.h"
#include "Helpers.h"
#include "TempFolder.h"
#include "VersionSwitch.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Names = std::vector<std::string>;

// A game folder at 2.0B, whose files a switch keeps copies of as a player meets them.
class KeptCopyRestoreTest : public ::testing::Test {
protected:
    void SetUp() override { StartAt20B(); }

    void StartAt20B()
    {
        m_state.Game = GameFolder(m_game.Path() + "\\");
        WriteBytes(m_game / "Empires2.exe", Entry(kPayload20Exe));
        EXPECT_TRUE(SwitchTo(GameVersion::V20B, m_state.Game));
    }
    // The player puts their own file in place and switches: the switch keeps a copy of it.
    // The file's own date says nothing of when it was kept: a patch may be years old.
    void KeepCopy(const char* file, const std::string& bytes, const FILETIME& lastWrite = {0xD53E8000, 0x01C0F0A1})
    {
        WriteBytes(m_game / file, bytes);
        EXPECT_TRUE(SetLastWrite(m_game / file, lastWrite));
        EXPECT_TRUE(SwitchTo(GameVersion::V20B, m_state.Game));
        Sleep(50);  // copies kept in one go would share their creation time
    }
    std::string FailureOfRestore()
    {
        try {
            (void)RestoreKeptCopies(m_state.Game);
        } catch (const std::exception& failure) {
            return failure.what();
        }
        return "<no failure>";
    }

    TempFolder m_game;
    AppState m_state;
};

void Link(const std::string& name, const std::string& existing)
{
    EXPECT_TRUE(CreateHardLinkA(name.c_str(), existing.c_str(), nullptr)) << name;
}

}  // namespace

// The newest copy is the one with the highest number, whatever the files' dates say and
// whatever the player cleared away or put back by hand in between.
TEST_F(KeptCopyRestoreTest, NewestCopyOfEachFileComesBackAndOlderOnesStay)
{
    const FILETIME in2001{0xD53E8000, 0x01C0F0A1}, in2023{0xB4A5C000, 0x01D91D3A};
    KeepCopy("Empires2.exe", "first patch", in2023);   // .bak, written later than the others
    KeepCopy("Empires2.exe", "second patch");          // .2.bak
    KeepCopy("Empires2.exe", "third patch", in2023);   // .3.bak
    ASSERT_TRUE(DeleteFileA((m_game / "Empires2.exe.2.bak").c_str()));  // the player clears one away
    KeepCopy("Empires2.exe", "fourth patch", in2001);  // after the highest: .4.bak, though .2 is free
    KeepCopy("age.dll", "own add-on");
    EXPECT_TRUE(HasKeptCopy(m_state.Game));

    EXPECT_EQ(RestoreKeptCopies(m_state.Game), (Names{"Empires2.exe", "age.dll"}));
    EXPECT_TRUE(FolderHolds(m_game.Path(), {{"Empires2.exe", "fourth patch"},
                                            {"Empires2.exe.bak", "first patch"},
                                            {"Empires2.exe.3.bak", "third patch"},
                                            {"age.dll", "own add-on"},
                                            {"on.ini", Entry(kPayloadMarker)}}));

    // Again: the file in place has no copy of its own, so it is kept first, and the next
    // newest copy comes back; age.dll has none left.
    EXPECT_EQ(RestoreKeptCopies(m_state.Game), Names{"Empires2.exe"});
    EXPECT_TRUE(FolderHolds(m_game.Path(), {{"Empires2.exe", "third patch"},
                                            {"Empires2.exe.bak", "first patch"},
                                            {"Empires2.exe.4.bak", "fourth patch"},
                                            {"age.dll", "own add-on"},
                                            {"on.ini", Entry(kPayloadMarker)}}));

    // The player copies the first patch back by hand and switches (which keeps the add-on
    // again too): a restore now brings back that patch, the last the game had, not the third.
    ASSERT_TRUE(CopyFileA((m_game / "Empires2.exe.bak").c_str(), (m_game / "Empires2.exe").c_str(), FALSE));
    EXPECT_TRUE(SwitchTo(GameVersion::V20B, m_state.Game));
    EXPECT_EQ(RestoreKeptCopies(m_state.Game), (Names{"Empires2.exe", "age.dll"}));
    EXPECT_EQ(ReadBytes(m_game / "Empires2.exe"), "first patch");
}

TEST_F(KeptCopyRestoreTest, RestoredFileIsTheKeptCopyWithItsAttributes)
{
    struct Case { const char* file; DWORD attributes; bool isInPlace; };
    const Case cases[] = {
        {"Empires2.exe", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE, true},
        {"age.dll", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, false},  // none in place: created
        {"age.dll", FILE_ATTRIBUTE_NORMAL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " with attributes " + std::to_string(c.attributes));
        RemoveTree(m_game.Path());
        CreateDirectoryA(m_game.Path().c_str(), nullptr);
        StartAt20B();
        const std::string path = m_game / c.file;
        const std::string copy = path + ".bak";
        WriteBytes(copy, "the player's own file");
        ASSERT_TRUE(SetFileAttributesA(copy.c_str(), c.attributes));
        const DWORD copyAttributes = AttributesOf(copy);
        if (!c.isInPlace) {
            ASSERT_TRUE(DeleteFileA(path.c_str()));
        }

        EXPECT_EQ(RestoreKeptCopies(m_state.Game), Names{c.file});
        EXPECT_EQ(ReadBytes(path), "the player's own file");
        EXPECT_EQ(AttributesOf(path), copyAttributes);
        EXPECT_FALSE(Exists(copy));
        EXPECT_FALSE(HasKeptCopy(m_state.Game));
    }
}

TEST_F(KeptCopyRestoreTest, NothingToRestoreLeavesTheFolderAsItIs)
{
    struct Case { const char* name; const char* olderCopy; const char* newestCopy; bool hasCopy; };
    const Case cases[] = {
        {"no copy kept", nullptr, nullptr, false},
        // The older copy differs, but the newest is what the player already has.
        {"the newest copy is in place", "older patch", "newer patch", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveTree(m_game.Path());
        CreateDirectoryA(m_game.Path().c_str(), nullptr);
        StartAt20B();
        if (c.olderCopy) {
            KeepCopy("Empires2.exe", c.olderCopy);
            KeepCopy("Empires2.exe", c.newestCopy);
            WriteBytes(m_game / "Empires2.exe", c.newestCopy);
        }
        const auto before = FolderContents(m_game.Path());
        EXPECT_EQ(HasKeptCopy(m_state.Game), c.hasCopy);

        EXPECT_TRUE(RestoreKeptCopies(m_state.Game).empty());
        EXPECT_TRUE(FolderHolds(m_game.Path(), before));
    }
    // A folder without the game has nothing of the program's to restore.
    ASSERT_TRUE(DeleteFileA(m_state.Game.ExePath().c_str()));
    WriteBytes(m_state.Game.ExePath() + ".bak", "the player's own file");
    EXPECT_FALSE(HasKeptCopy(m_state.Game));
    EXPECT_EQ(FailureOfRestore(), ENoGame().what());
    EXPECT_FALSE(Exists(m_state.Game.ExePath()));
}

// A run held to the checks (one with administrator rights) puts back no kept copy that has
// other names: its bytes may be another account's file, which the player may not read.
TEST_F(KeptCopyRestoreTest, CheckedRunRestoresNoCopyWithOtherNames)
{
    KeepCopy("Empires2.exe", "own executable");
    TempFolder elsewhere;
    WriteBytes(elsewhere / "secret.txt", "another account's file");
    Link(m_game / "Empires2.exe.2.bak", elsewhere / "secret.txt");
    const auto before = FolderContents(m_game.Path());
    std::string failure = "<no failure>";
    {
        const GameFolderHold hold({.gameFiles = m_state.Game.Files(), .isCheckRequired = true});
        ASSERT_TRUE(hold.IsHeld());
        try {
            (void)RestoreKeptCopies(m_state.Game, hold);
        } catch (const std::exception& refused) {
            failure = refused.what();
        }
    }
    EXPECT_EQ(failure, EOtherNameRefused(m_game / "Empires2.exe.2.bak").what());
    EXPECT_TRUE(FolderHolds(m_game.Path(), before));
}

TEST_F(KeptCopyRestoreTest, FailureHalfwayPutsEveryFileBackAndLosesNone)
{
    KeepCopy("Empires2.exe", "own executable");
    KeepCopy("age.dll", "own add-on");
    const auto before = FolderContents(m_game.Path());
    {
        // A view of age.dll lets it open but not be replaced: the executable, restored first,
        // has to go back.
        HeldFile reader(m_game / "age.dll", "--map");
        ASSERT_TRUE(reader.IsHeld());
        EXPECT_EQ(FailureOfRestore(), EFCreateError(m_game / "age.dll", ERROR_ACCESS_DENIED).what());
        // Every file is back. No name of a mapped file can be deleted, the one it was kept
        // under included, so that name may stay while the view lasts.
        std::map<std::string, std::string> now = FolderContents(m_game.Path());
        now.erase("age.dl!");
        EXPECT_TRUE(now == before);
    }
    TryFinishInterruptedSwitch(m_state.Game.Files());  // the next start
    EXPECT_TRUE(FolderHolds(m_game.Path(), before));

    EXPECT_EQ(RestoreKeptCopies(m_state.Game), (Names{"Empires2.exe", "age.dll"}));
    EXPECT_EQ(ReadBytes(m_game / "Empires2.exe"), "own executable");
    EXPECT_EQ(ReadBytes(m_game / "age.dll"), "own add-on");
}

// States a restore killed at each step leaves, built by hand: the executable's old file is
// the 2.0A entry, the player's kept copy "own executable". Until the journal is gone the
// next start puts the old file back; after it, the restore stands.
TEST_F(KeptCopyRestoreTest, KilledRestoreIsFinishedAtTheNextStart)
{
    const std::string exe = m_game / "Empires2.exe";
    const std::string copy = exe + ".bak";
    const std::string own = "own executable";
    using Build = void (*)(const std::string& exe, const std::string& copy);
    struct Case { const char* name; Build build; bool hasJournal; std::string exeAfter; };
    const Case cases[] = {
        {"before the replace", [](const std::string& exe, const std::string& copy) {
             Link(KeptPathFor(exe), exe);
             Link(PreparedPathFor(exe), copy);
         }, true, Entry(kPayload20aExe)},
        {"after the replace", [](const std::string& exe, const std::string& copy) {
             Link(KeptPathFor(exe), exe);
             Link(PreparedPathFor(exe), copy);
             EXPECT_TRUE(MoveFileExA(PreparedPathFor(exe).c_str(), exe.c_str(), MOVEFILE_REPLACE_EXISTING));
         }, true, Entry(kPayload20aExe)},
        {"before the replace, without links", [](const std::string& exe, const std::string& copy) {
             WriteBytes(KeptPathFor(exe), ReadBytes(exe));
             WriteBytes(PreparedPathFor(exe), ReadBytes(copy));
         }, true, Entry(kPayload20aExe)},
        {"after the replace, without links", [](const std::string& exe, const std::string& copy) {
             WriteBytes(KeptPathFor(exe), ReadBytes(exe));
             WriteBytes(exe, ReadBytes(copy));
         }, true, Entry(kPayload20aExe)},
        {"after the journal went", [](const std::string& exe, const std::string& copy) {
             Link(KeptPathFor(exe), exe);
             EXPECT_TRUE(DeleteFileA(exe.c_str()));
             Link(exe, copy);
         }, false, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveTree(m_game.Path());
        CreateDirectoryA(m_game.Path().c_str(), nullptr);
        WriteBytes(exe, Entry(kPayload20aExe));
        WriteBytes(copy, own);
        c.build(exe, copy);
        if (c.hasJournal) {
            ASSERT_TRUE(WriteJournal(JournalPathFor(m_game / ""), {{exe, true, "", copy}}));
        }

        TryFinishInterruptedSwitch(m_state.Game.Files());
        // The player's copy is there in every case, whole.
        EXPECT_TRUE(FolderHolds(m_game.Path(), {{"Empires2.exe", c.exeAfter}, {"Empires2.exe.bak", own}}));
    }
}

// A file the restore created goes again only while its kept copy still holds its bytes:
// otherwise it is the player's last whole copy, or a file the player put there since.
TEST_F(KeptCopyRestoreTest, KilledRestoreRemovesACreatedFileOnlyWhileItsCopyIsThere)
{
    const std::string addon = m_game / "age.dll";
    const std::string copy = addon + ".bak";
    struct Case { const char* name; bool isLinked; const char* inPlace; const char* copyBytes; bool isRemoved; };
    const Case cases[] = {
        {"the kept copy itself", true, nullptr, "own add-on", true},
        {"a whole copy of it (no links)", false, "own add-on", "own add-on", true},
        {"the copy is gone", false, "own add-on", nullptr, false},
        {"the player's own file since", false, "a newer add-on", "own add-on", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveTree(m_game.Path());
        CreateDirectoryA(m_game.Path().c_str(), nullptr);
        WriteBytes(m_game / "Empires2.exe", Entry(kPayload20aExe));
        if (c.copyBytes)
            WriteBytes(copy, c.copyBytes);
        if (c.isLinked)
            ASSERT_TRUE(CreateHardLinkA(addon.c_str(), copy.c_str(), nullptr));
        else
            WriteBytes(addon, c.inPlace);
        ASSERT_TRUE(WriteJournal(JournalPathFor(m_game / ""), {{addon, false, "", copy}}));

        TryFinishInterruptedSwitch(m_state.Game.Files());
        EXPECT_EQ(Exists(addon), !c.isRemoved);
        if (c.copyBytes) {
            EXPECT_EQ(ReadBytes(copy), c.copyBytes);
        }
        EXPECT_FALSE(Exists(JournalPathFor(m_game / "")));
    }
}

// FAT keeps no hard links: the prepared file is a whole copy of the kept one, and a rollback
// tells a replaced file by its bytes.
TEST(FatDriveRestore, RestoreAndItsRollbackOnADriveWithoutHardLinks)
{
    if (!Exists("U:\\trobelin-fat-drive"))
        GTEST_SKIP() << "no FAT drive mapped as U: (scripts/fat-drive needs root and FUSE)";
    TempFolder game("U:");
    AppState state;
    state.Game = GameFolder(game.Path() + "\\");
    WriteBytes(state.Game.ExePath(), "own executable");
    WriteBytes(state.Game.AddonPath(), "own add-on");
    EXPECT_TRUE(SwitchTo(GameVersion::V20B, state.Game));  // keeps both as .bak
    const auto before = FolderContents(game.Path());
    ASSERT_EQ(before.at("age.dll.bak"), "own add-on");
    {
        HeldFile reader(state.Game.AddonPath(), "--map");
        ASSERT_TRUE(reader.IsHeld());
        EXPECT_THROW((void)RestoreKeptCopies(state.Game), EFCreateError);
    }
    EXPECT_TRUE(FolderHolds(game.Path(), before));

    EXPECT_EQ(RestoreKeptCopies(state.Game), (Names{"Empires2.exe", "age.dll"}));
    EXPECT_TRUE(FolderHolds(game.Path(), {{"Empires2.exe", "own executable"},
                                          {"age.dll", "own add-on"},
                                          {"on.ini", Entry(kPayloadMarker)}}));
}
