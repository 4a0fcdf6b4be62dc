// Start-up of the real program: the window, the stored folder, and nothing written at exit.
#include "Driver.h"

#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

TEST(Startup, WithoutSettingsFileThePathBoxIsEmpty)
{
    TempFolder program;
    TempFolder current;
    // Declared after both folders, so it is destroyed before them.
    ProgramUnderTest app(program.Path(), current.Path());
    ASSERT_TRUE(app.MainWindow());

    char caption[64] = {};
    GetWindowTextA(app.MainWindow(), caption, sizeof caption);
    EXPECT_STREQ(caption, "Trobelin");
    ASSERT_TRUE(app.PathBox());
    EXPECT_EQ(ProgramUnderTest::TextOf(app.PathBox()), "");  // never the stored "Edit1"
    RECT client;
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    GetClientRect(app.MainWindow(), &client);
    EXPECT_EQ(client.right, 601);
    EXPECT_EQ(client.bottom, 304);

    EXPECT_EQ(app.Close(), 0u);
    // Checked after Close, so that a write during shutdown would be seen too.
    EXPECT_FALSE(Exists(program / "aok.ini"));  // nothing written at exit
}

TEST(Startup, StoredFolderIsShownAndItsFilesMadeWritable)
{
    TempFolder program;
    TempFolder game;
    WriteBytes(game / "Empires2.exe", "game");
    WriteBytes(game / "on.ini", "onon");
    // The attributes are set after the contents, as a read-only file cannot be opened for writing.
    SetFileAttributesA((game / "Empires2.exe").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA((game / "on.ini").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    const std::string ini = SettingsNaming(game.Path());
    WriteBytes(program / "aok.ini", ini);

    ProgramUnderTest app(program.Path(), program.Path());
    ASSERT_TRUE(app.PathBox());
    EXPECT_EQ(ProgramUnderTest::TextOf(app.PathBox()), game.Path() + "\\");
    EXPECT_FALSE(AttributesOf(game / "Empires2.exe") & FILE_ATTRIBUTE_READONLY);
    // The mask leaves out other bits, such as archive: read-only (1) with hidden (2) gives 3
    // before the start and must give 2 now, so only read-only was cleared.
    EXPECT_EQ(AttributesOf(game / "on.ini") & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));

    EXPECT_EQ(app.Close(), 0u);
    // Byte for byte the text stored before the start, so a rewrite in another layout would fail as
    // well.
    EXPECT_EQ(ReadBytes(program / "aok.ini"), ini);
    EXPECT_EQ(ReadBytes(game / "Empires2.exe"), "game");
}
