// The file-existence test, the derived game file paths and the read-only release.
#include "core/GameFiles.h"

#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

// Tests which paths count as existing files, how a folder text becomes the three game file paths
// in an AppState, and how the read-only bit is cleared from the files at those paths. The release
// cases build on the derivation: a folder text is first turned into a state, and the release gets
// nothing but that state. Disk cases work on real files in a temporary folder, setting attributes
// before the call and reading them back after it.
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

TEST(DeriveGameFiles, JoinsWithoutAddingASeparator)
{
    struct Case { const char* folder; const char* exe; const char* marker; const char* addon; };
    const Case cases[] = {
        {"C:\\Juegos\\AoK\\", "C:\\Juegos\\AoK\\Empires2.exe", "C:\\Juegos\\AoK\\on.ini", "C:\\Juegos\\AoK\\age.dll"},
        {"C:\\Juegos\\AoK", "C:\\Juegos\\AoKEmpires2.exe", "C:\\Juegos\\AoKon.ini", "C:\\Juegos\\AoKage.dll"},
        {"", "Empires2.exe", "on.ini", "age.dll"},
    };
    for (const Case& c : cases) {
        AppState state;
        // The folder text is put in front of each name as it stands, so the caller must supply the
        // separator: "C:\Juegos\AoK" gives "C:\Juegos\AoKEmpires2.exe", a file in C:\Juegos.
        DeriveGameFiles(state, c.folder);
        EXPECT_EQ(state.GameExePath, c.exe);
        EXPECT_EQ(state.MarkerPath, c.marker);
        EXPECT_EQ(state.AddonPath, c.addon);
    }
}

class ReleaseReadOnlyTest : public ::testing::Test {
protected:
    // gameFolder needs its trailing backslash, or the paths name files beside the temporary folder
    // and the release misses those inside it.
    AppState StateFor(const std::string& gameFolder)
    {
        AppState state;
        DeriveGameFiles(state, gameFolder);
        return state;
    }
    TempFolder m_folder;
};

TEST_F(ReleaseReadOnlyTest, ClearsOnlyTheReadOnlyBit)
{
    // SetFileAttributesA replaces the whole set, so these bits go in along with read-only: 0x23 is
    // set below, and 0x22 must remain.
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    WriteBytes(m_folder / "Empires2.exe", "exe");
    WriteBytes(m_folder / "age.dll", "dll");
    WriteBytes(m_folder / "on.ini", "onon");
    SetFileAttributesA((m_folder / "Empires2.exe").c_str(), FILE_ATTRIBUTE_READONLY | kept);
    SetFileAttributesA((m_folder / "age.dll").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA((m_folder / "on.ini").c_str(), FILE_ATTRIBUTE_ARCHIVE);

    ReleaseReadOnly(StateFor(m_folder.Path() + "\\"));

    EXPECT_EQ(AttributesOf(m_folder / "Empires2.exe"), kept);
    EXPECT_FALSE(AttributesOf(m_folder / "age.dll") & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(AttributesOf(m_folder / "on.ini"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
}

// A folder named like a game file is no file (FileExists, above) and so is never touched;
// Wine keeps no read-only bit on folders, so that could not be seen here anyway.
TEST_F(ReleaseReadOnlyTest, SkipsMissingFilesAndGoesOn)
{
    WriteBytes(m_folder / "on.ini", "onon");
    SetFileAttributesA((m_folder / "on.ini").c_str(), FILE_ATTRIBUTE_READONLY);

    ReleaseReadOnly(StateFor(m_folder.Path() + "\\"));  // no Empires2.exe, no age.dll

    EXPECT_FALSE(AttributesOf(m_folder / "on.ini") & FILE_ATTRIBUTE_READONLY);
    // The release must not create a file it fails to find.
    EXPECT_FALSE(Exists(m_folder / "Empires2.exe"));
    EXPECT_FALSE(Exists(m_folder / "age.dll"));
}

TEST_F(ReleaseReadOnlyTest, EmptyGameFolderLooksInTheCurrentDirectory)
{
    WriteBytes(m_folder / "Empires2.exe", "exe");
    SetFileAttributesA((m_folder / "Empires2.exe").c_str(), FILE_ATTRIBUTE_READONLY);
    {
        // An empty folder text yields bare names, which Windows resolves against the process's
        // current directory, so this scope must last through the call.
        const CurrentFolderScope current(m_folder.Path());
        ReleaseReadOnly(StateFor(""));
    }
    EXPECT_FALSE(AttributesOf(m_folder / "Empires2.exe") & FILE_ATTRIBUTE_READONLY);
}
