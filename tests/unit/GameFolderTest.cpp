// The file-existence test, a game folder's file names and the read-only release.
#include "core/GameFolder.h"
#include "core/SwitchLock.h"
#include "win32/Paths.h"

#include "Files.h"
#include "Helpers.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

TEST(FileExists, OnlyAnExistingFileCounts)
{
    TempFolder folder;
    WriteBytes(folder / "EMPIRES2.EXE", "x");
    CreateDirectoryA((folder / "on.ini").c_str(), nullptr);
    struct Case { std::string path; bool expected; };
    const Case cases[] = {
        {folder / "EMPIRES2.EXE", true},
        {folder / "empires2.exe", true},     // names compare without regard to case
        {folder / "on.ini", false},          // a folder is not a file
        {folder / "age.dll", false},
        {folder / "missing\\age.dll", false},
        {folder / "empires2.*", false},      // a pattern names no file
        {folder.Path() + "\\", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileExists(c.path), c.expected) << c.path;
}

// A stored text is joined as it stands; a folder from a dialog gets its separator once.
TEST(GameFolder, NamesItsFilesByJoiningWithoutAddingASeparator)
{
    struct Case { GameFolder folder; const char* exe; const char* marker; const char* addon; };
    const Case cases[] = {
        {GameFolder("C:\\Juegos\\AoK\\"), "C:\\Juegos\\AoK\\Empires2.exe", "C:\\Juegos\\AoK\\on.ini", "C:\\Juegos\\AoK\\age.dll"},
        {GameFolder("C:\\Juegos\\AoK"), "C:\\Juegos\\AoKEmpires2.exe", "C:\\Juegos\\AoKon.ini", "C:\\Juegos\\AoKage.dll"},
        {GameFolder(""), "Empires2.exe", "on.ini", "age.dll"},
        {GameFolder::FromDirectory("C:\\Juegos\\AoK"), "C:\\Juegos\\AoK\\Empires2.exe", "C:\\Juegos\\AoK\\on.ini",
         "C:\\Juegos\\AoK\\age.dll"},
        {GameFolder::FromDirectory("C:\\"), "C:\\Empires2.exe", "C:\\on.ini", "C:\\age.dll"},
        {GameFolder::FromDirectory("D:/AoK/"), "D:/AoK/Empires2.exe", "D:/AoK/on.ini", "D:/AoK/age.dll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.Text());
        EXPECT_EQ(c.folder.ExePath(), c.exe);
        EXPECT_EQ(c.folder.MarkerPath(), c.marker);
        EXPECT_EQ(c.folder.AddonPath(), c.addon);
    }
    EXPECT_EQ(GameFolder::FromDirectory("").Text(), "");
}

// A run with rights beyond the player's takes its folder text from aok.ini or a command line,
// which the player's programs write: a text without its separator names no folder there,
// whatever the names appended to it spell ("...\\OtroPrograma\\configurati" + "on.ini").
TEST(GameFolder, RunWithAdministratorRightsFindsTheGameOnlyInAFolderWithItsSeparator)
{
    if (!IsRunWithRightsBeyondThePlayer())
        return;
    TempFolder top;
    const std::string game = top / "AoK";
    CreateDirectoryA(game.c_str(), nullptr);
    WriteBytes(game + "\\Empires2.exe", "old game");
    WriteBytes(top / "configuratiEmpires2.exe", "a file that spells the game");
    struct Case { std::string text; bool holdsGame; };
    const Case cases[] = {
        {game + "\\", true},
        {game + "/", true},
        {top / "configurati", false},
        {top.Path() + "\\", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameFolder(c.text).HoldsGame(), c.holdsGame) << c.text;
}

class ReleaseReadOnlyTest : public ::testing::Test {
protected:
    TempFolder m_folder;
};

TEST_F(ReleaseReadOnlyTest, ClearsOnlyTheReadOnlyBit)
{
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    WriteBytes(m_folder / "Empires2.exe", "exe");
    WriteBytes(m_folder / "age.dll", "dll");
    WriteBytes(m_folder / "on.ini", "onon");
    SetFileAttributesA((m_folder / "Empires2.exe").c_str(), FILE_ATTRIBUTE_READONLY | kept);
    SetFileAttributesA((m_folder / "age.dll").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA((m_folder / "on.ini").c_str(), FILE_ATTRIBUTE_ARCHIVE);

    ReleaseReadOnly(GameFolder(m_folder.Path() + "\\"));

    EXPECT_EQ(AttributesOf(m_folder / "Empires2.exe"), kept);
    EXPECT_FALSE(AttributesOf(m_folder / "age.dll") & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(AttributesOf(m_folder / "on.ini"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
}

// A folder named like a game file is no file and so is never touched; Wine keeps no
// read-only bit on folders, so that could not be seen here anyway.
TEST_F(ReleaseReadOnlyTest, SkipsMissingFilesAndGoesOn)
{
    WriteBytes(m_folder / "on.ini", "onon");
    SetFileAttributesA((m_folder / "on.ini").c_str(), FILE_ATTRIBUTE_READONLY);

    ReleaseReadOnly(GameFolder(m_folder.Path() + "\\"));  // no Empires2.exe, no age.dll

    EXPECT_FALSE(AttributesOf(m_folder / "on.ini") & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(Exists(m_folder / "Empires2.exe"));
    EXPECT_FALSE(Exists(m_folder / "age.dll"));
}

TEST_F(ReleaseReadOnlyTest, EmptyGameFolderLooksInTheCurrentDirectory)
{
    WriteBytes(m_folder / "Empires2.exe", "exe");
    SetFileAttributesA((m_folder / "Empires2.exe").c_str(), FILE_ATTRIBUTE_READONLY);
    {
        const CurrentFolderScope current(m_folder.Path());
        ReleaseReadOnly(GameFolder(""));
    }
    EXPECT_FALSE(AttributesOf(m_folder / "Empires2.exe") & FILE_ATTRIBUTE_READONLY);
}

// Every command opens its folder through one hold: what a killed switch left goes first,
// unless another copy is switching the folder.
TEST(OpenGameFolder, FinishesAKilledSwitchUnlessTheFolderIsBeingSwitched)
{
    struct Case { const char* name; bool isBeingSwitched; bool isOwnHold; bool isLeftoverGone; };
    const Case cases[] = {
        {"nobody switching", false, false, true},
        {"a command that holds the folder already", false, true, true},
        {"another copy switching", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder game;
        WriteBytes(game / "Empires2.exe", "exe");
        WriteBytes(game / "Empires2.ex~", "a killed switch's new file");
        SetFileAttributesA((game / "Empires2.exe").c_str(), FILE_ATTRIBUTE_READONLY);
        std::optional<SwitchLock> otherCopy;
        if (c.isBeingSwitched) {
            otherCopy.emplace(game / "", 0);
            ASSERT_TRUE(otherCopy->IsHeld());
        }
        if (c.isOwnHold) {
            const GameFolder folder(game / "");
            const GameFolderHold hold({.gameFiles = folder.Files()});
            ASSERT_TRUE(hold.IsHeld());
            PrepareHeldFolder(folder, hold, SwitchReach::GameAsThisUserSeesIt);
        } else {
            EXPECT_EQ(OpenGameFolder(game / "").Text(), game / "");
        }
        EXPECT_EQ(Exists(game / "Empires2.ex~"), !c.isLeftoverGone);
        EXPECT_FALSE(AttributesOf(game / "Empires2.exe") & FILE_ATTRIBUTE_READONLY);
    }
}
