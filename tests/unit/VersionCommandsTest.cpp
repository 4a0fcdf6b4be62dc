// The three version commands, writing this test program's own embedded entries.
#include "core/Errors.h"
#include "core/GameFiles.h"
#include "core/GameVersion.h"
#include "core/PayloadStore.h"

#include "FakeView.h"
#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

class VersionCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { DeriveGameFiles(m_state, m_game.Path() + "\\"); }
    std::string Entry(const char* name) { return EntryBytes(GetModuleHandleA(nullptr), name); }

    TempFolder m_game;
    AppState m_state;
    FakeView m_view;
};

TEST_F(VersionCommandsTest, EachVersionLeavesItsSetOfFiles)
{
    SwitchTo(GameVersion::V20B, m_state, m_view);
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20aExe)));
    EXPECT_TRUE(HoldsBytes(m_game / "age.dll", Entry(kPayloadAddon)));
    EXPECT_EQ(ReadBytes(m_game / "on.ini"), "onon");

    SwitchTo(GameVersion::V20A, m_state, m_view);
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20aExe)));
    EXPECT_TRUE(HoldsBytes(m_game / "age.dll", Entry(kPayloadAddon)));  // the add-on stays
    EXPECT_FALSE(Exists(m_game / "on.ini"));

    SwitchTo(GameVersion::V20B, m_state, m_view);
    SwitchTo(GameVersion::V20, m_state, m_view);
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20Exe)));
    EXPECT_FALSE(Exists(m_game / "on.ini"));

    SwitchTo(GameVersion::V20, m_state, m_view);  // twice: writes again, confirms again
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20Exe)));

    EXPECT_EQ(m_view.infos, (std::vector<std::string>{"Cambiado a Empires 2.0B!", "Cambiado a Empires 2.0A!",
                                                       "Cambiado a Empires 2.0B!", "Cambiado a Empires 2.0!",
                                                       "Cambiado a Empires 2.0!"}));
}

TEST_F(VersionCommandsTest, NoStoredFolderWritesIntoTheCurrentDirectory)
{
    AppState bare;
    DeriveGameFiles(bare, "");
    {
        const CurrentFolderScope current(m_game.Path());
        SwitchTo(GameVersion::V20B, bare, m_view);
    }

    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20aExe)));
    EXPECT_TRUE(HoldsBytes(m_game / "age.dll", Entry(kPayloadAddon)));
    EXPECT_EQ(ReadBytes(m_game / "on.ini"), "onon");
    EXPECT_EQ(m_view.infos, std::vector<std::string>{"Cambiado a Empires 2.0B!"});
}
