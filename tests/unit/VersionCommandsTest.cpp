// The three version commands, writing this test program's own embedded entries.
#include "core/Errors.h"
#include "core/GameFiles.h"
#include "core/GameVersion.h"
#include "core/PayloadStore.h"

#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

class VersionCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { DeriveGameFiles(m_state, m_game.Path() + "\\"); }
    std::string Entry(const char* name) { return EntryBytes(GetModuleHandleA(nullptr), name); }

    TempFolder m_game;
    AppState m_state;
};

TEST_F(VersionCommandsTest, EachVersionLeavesItsSetOfFiles)
{
    EXPECT_TRUE(SwitchTo(GameVersion::V20B, m_state));
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20aExe)));
    EXPECT_TRUE(HoldsBytes(m_game / "age.dll", Entry(kPayloadAddon)));
    EXPECT_EQ(ReadBytes(m_game / "on.ini"), "onon");

    EXPECT_TRUE(SwitchTo(GameVersion::V20A, m_state));
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20aExe)));
    EXPECT_TRUE(HoldsBytes(m_game / "age.dll", Entry(kPayloadAddon)));  // the add-on stays
    EXPECT_FALSE(Exists(m_game / "on.ini"));

    EXPECT_TRUE(SwitchTo(GameVersion::V20B, m_state));
    EXPECT_TRUE(SwitchTo(GameVersion::V20, m_state));
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20Exe)));
    EXPECT_FALSE(Exists(m_game / "on.ini"));

    EXPECT_TRUE(SwitchTo(GameVersion::V20, m_state));  // twice: writes again, confirms again
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20Exe)));

    EXPECT_STREQ(ConfirmationOf(GameVersion::V20), "Cambiado a Empires 2.0!");
    EXPECT_STREQ(ConfirmationOf(GameVersion::V20A), "Cambiado a Empires 2.0A!");
    EXPECT_STREQ(ConfirmationOf(GameVersion::V20B), "Cambiado a Empires 2.0B!");
}

TEST_F(VersionCommandsTest, NoStoredFolderWritesIntoTheCurrentDirectory)
{
    AppState bare;
    DeriveGameFiles(bare, "");
    {
        const CurrentFolderScope current(m_game.Path());
        EXPECT_TRUE(SwitchTo(GameVersion::V20B, bare));
    }

    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20aExe)));
    EXPECT_TRUE(HoldsBytes(m_game / "age.dll", Entry(kPayloadAddon)));
    EXPECT_EQ(ReadBytes(m_game / "on.ini"), "onon");
}
