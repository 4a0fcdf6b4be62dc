// The three version commands, writing this test program's own embedded entries.
#include "core/AppState.h"
#include "core/Errors.h"
#include "core/GameFolder.h"
#include "core/GameVersion.h"
#include "core/PayloadStore.h"

#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

class VersionCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { m_state.Game = GameFolder(m_game.Path() + "\\"); }
    std::string Entry(const char* name) { return EntryBytes(GetModuleHandleA(nullptr), name); }

    TempFolder m_game;
    AppState m_state;
};

TEST_F(VersionCommandsTest, EachVersionLeavesItsSetOfFiles)
{
    EXPECT_TRUE(SwitchTo(GameVersion::V20B, m_state.Game));
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20aExe)));
    EXPECT_TRUE(HoldsBytes(m_game / "age.dll", Entry(kPayloadAddon)));
    EXPECT_EQ(ReadBytes(m_game / "on.ini"), "onon");

    EXPECT_TRUE(SwitchTo(GameVersion::V20A, m_state.Game));
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20aExe)));
    EXPECT_TRUE(HoldsBytes(m_game / "age.dll", Entry(kPayloadAddon)));  // the add-on stays
    EXPECT_FALSE(Exists(m_game / "on.ini"));

    EXPECT_TRUE(SwitchTo(GameVersion::V20B, m_state.Game));
    EXPECT_TRUE(SwitchTo(GameVersion::V20, m_state.Game));
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20Exe)));
    EXPECT_FALSE(Exists(m_game / "on.ini"));

    EXPECT_TRUE(SwitchTo(GameVersion::V20, m_state.Game));  // twice: writes again, confirms again
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20Exe)));
}

// With no folder stored the program switches the folder it was started in, but only where the
// game is: the program put into the game's folder, never Downloads.
TEST_F(VersionCommandsTest, NoStoredFolderSwitchesTheCurrentFolderOnlyWithTheGame)
{
    const GameFolder none("");
    {
        const CurrentFolderScope current(m_game.Path());
        EXPECT_THROW((void)SwitchTo(GameVersion::V20B, none), ENoGame);
    }
    EXPECT_TRUE(FolderHolds(m_game.Path(), {}));

    WriteBytes(m_game / "empires2.exe", "old game");
    {
        const CurrentFolderScope current(m_game.Path());
        EXPECT_TRUE(SwitchTo(GameVersion::V20B, none));
    }
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20aExe)));
    EXPECT_TRUE(HoldsBytes(m_game / "age.dll", Entry(kPayloadAddon)));
    EXPECT_EQ(ReadBytes(m_game / "on.ini"), "onon");
}
