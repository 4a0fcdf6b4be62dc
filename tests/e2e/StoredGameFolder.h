// StoredGameFolder.h: the usual start of a case: a program folder whose aok.ini names a
// game folder of its own, as after the player chose it.
#pragma once
#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

class StoredGameFolderTest : public ::testing::Test {
protected:
    void SetUp() override { WriteBytes(m_program / "aok.ini", SettingsNaming(m_game.Path())); }
    TempFolder m_program;
    TempFolder m_game;
};
