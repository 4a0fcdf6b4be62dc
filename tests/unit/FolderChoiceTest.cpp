// Choosing the game folder: where the folder dialog opens, and what the answer does.
#include "core/AppState.h"
#include "core/Errors.h"
#include "core/GameFolder.h"
#include "core/FolderChoice.h"

#include "EnvironmentVariable.h"
#include "Files.h"
#include "InstallerRegistry.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// One choice as the window makes it, the dialog answered by the test (nothing: cancelled, and
// then the window makes no choice at all).
struct Choice {
    std::string preselected;  // the folder the dialog opened on
    bool isStored = false;
};
Choice Choose(AppState& state, const std::optional<std::string>& answer)
{
    Choice choice;
    choice.preselected = FolderToBrowseFrom(state);
    if (answer)
        choice.isStored = UseChosenFolder(state, *answer);
    return choice;
}

}  // namespace

class GameFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_state.ProgramFolder = m_program.Path() + "\\";
        CreateDirectoryA((m_root / "AoK").c_str(), nullptr);
        WriteBytes(m_root / "AoK\\EMPIRES2.EXE", "game");
        CreateDirectoryA((m_root / "Other").c_str(), nullptr);
    }
    std::string Ini() { return ReadBytes(m_program / "aok.ini"); }

    TempFolder m_program;
    TempFolder m_root;
    TempFolder m_profile;  // the session's application data folder, for this test only
    const EnvironmentVariableScope m_appData{"APPDATA", m_profile.Path()};
    AppState m_state;
};

TEST_F(GameFolderTest, FirstUseCancelledIsRefusedAndStoresNothing)
{
    // Nothing chosen is no folder, even where the current drive's root holds a game.
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof current, current);
    const std::string atTheRoot = std::string(current, 3) + "empires2.exe";
    const bool isRootFree = !Exists(atTheRoot);
    if (isRootFree)
        WriteBytes(atTheRoot, "a game at the root");
    const Choice choice = Choose(m_state, std::nullopt);
    const bool holdsNothing = !GameFolder("").HoldsGame() && !GameFolder::FromDirectory("").HoldsGame();
    if (isRootFree)
        DeleteFileA(atTheRoot.c_str());
    EXPECT_EQ(choice.preselected, "");
    EXPECT_FALSE(choice.isStored);
    EXPECT_FALSE(Exists(m_program / "aok.ini"));
    EXPECT_EQ(m_state.Game.Text(), "");
    EXPECT_TRUE(holdsNothing);
}

TEST_F(GameFolderTest, FolderWithTheGameIsStoredShownAndPrepared)
{
    WriteBytes(m_root / "AoK\\age.dll", "dll");
    SetFileAttributesA((m_root / "AoK\\age.dll").c_str(), FILE_ATTRIBUTE_READONLY);
    WriteBytes(m_root / "AoK\\age.dl~", "a killed switch's new file");  // opened as at start: it goes
    EXPECT_TRUE(Choose(m_state, m_root / "AoK").isStored);

    const std::string stored = m_root / "AoK\\";
    EXPECT_EQ(Ini(), "[Ruta]\r\nPath=" + stored + "\r\n");
    EXPECT_EQ(m_state.Game.Text(), stored);
    EXPECT_EQ(m_state.Game.ExePath(), stored + "Empires2.exe");
    EXPECT_EQ(m_state.Game.AddonPath(), stored + "age.dll");
    EXPECT_EQ(m_state.Game.MarkerPath(), stored + "on.ini");
    EXPECT_FALSE(AttributesOf(m_root / "AoK\\age.dll") & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(Exists(m_root / "AoK\\age.dl~"));
}

TEST_F(GameFolderTest, FolderWithoutTheGameChangesNothingButTheChoice)
{
    EXPECT_TRUE(Choose(m_state, m_root / "AoK").isStored);
    const AppState before = m_state;
    const std::string iniBefore = Ini();

    EXPECT_FALSE(Choose(m_state, m_root / "Other").isStored);
    EXPECT_EQ(m_state.Game.Text(), before.Game.Text());
    EXPECT_EQ(m_state.Game.ExePath(), before.Game.ExePath());
    EXPECT_EQ(Ini(), iniBefore);
    EXPECT_EQ(m_state.ChosenFolder, m_root / "Other");
}

TEST_F(GameFolderTest, CancelAfterAChoiceOpensOnItAndChangesNothing)
{
    EXPECT_TRUE(Choose(m_state, m_root / "AoK").isStored);
    DeleteFileA((m_program / "aok.ini").c_str());

    const Choice again = Choose(m_state, std::nullopt);
    EXPECT_EQ(again.preselected, m_root / "AoK");  // the dialog opened on it
    EXPECT_FALSE(again.isStored);
    EXPECT_FALSE(Exists(m_program / "aok.ini"));
    EXPECT_EQ(m_state.Game.Text(), m_root / "AoK\\");
}

TEST_F(GameFolderTest, RememberedFolderDeletedSinceIsNotPreselected)
{
    CreateDirectoryA((m_root / "Gone").c_str(), nullptr);
    m_state.ChosenFolder = m_root / "Gone";
    RemoveDirectoryA((m_root / "Gone").c_str());
    EXPECT_EQ(Choose(m_state, std::nullopt).preselected, "");
    EXPECT_EQ(m_state.ChosenFolder, "");
}

TEST_F(GameFolderTest, UnwritableSettingsFileKeepsTheOldPath)
{
    EXPECT_TRUE(Choose(m_state, m_root / "AoK").isStored);
    const AppState before = m_state;

    // A folder in the file's place, and a file in the place of the profile's folder: Wine
    // run as root would write a read-only file.
    DeleteFileA((m_program / "aok.ini").c_str());
    CreateDirectoryA((m_program / "aok.ini").c_str(), nullptr);
    WriteBytes(m_profile / "Trobelin", "");
    CreateDirectoryA((m_root / "AoK2").c_str(), nullptr);
    WriteBytes(m_root / "AoK2\\empires2.exe", "game");
    try {
        Choose(m_state, m_root / "AoK2");
        ADD_FAILURE() << "no failure";
    } catch (const EIniFileException& failure) {
        EXPECT_EQ(failure.Path(), m_program / "aok.ini");
        EXPECT_EQ(failure.ProfilePath(), m_profile / "Trobelin\\aok.ini");
    }
    EXPECT_EQ(m_state.Game.Text(), before.Game.Text());
    EXPECT_EQ(m_state.Game.ExePath(), before.Game.ExePath());
    EXPECT_EQ(m_state.ChosenFolder, m_root / "AoK2");
}

// A newcomer's dialog opens where the game's installer put the game, and only opens there.
TEST_F(GameFolderTest, DialogOpensOnTheFolderTheInstallerRecorded)
{
    GameInstallerRecord record;
    if (!record.IsMade())
        GTEST_SKIP() << "this machine has the game's own installation record";
    const std::string game = m_root / "AoK";
    struct Case {
        const char* name;
        std::string installationDirectory;
        std::string exePath;
        std::string preselected;
    };
    const Case cases[] = {
        {"installation folder", game, "", game},
        {"installation folder with its backslash", game + "\\", "", game},
        {"the executable's folder when there is no installation folder", "", game + "\\EMPIRES2.EXE", game},
        {"the installation folder first", game, m_root / "Other\\EMPIRES2.EXE", game},
        {"a folder without the game", m_root / "Other", "", ""},
        {"a folder that is gone", m_root / "Gone", "", ""},
        {"no record", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record.Set("InstallationDirectory", c.installationDirectory);
        record.Set("EXE Path", c.exePath);
        AppState state;
        state.ProgramFolder = m_program.Path() + "\\";
        const Choice choice = Choose(state, std::nullopt);
        EXPECT_EQ(choice.preselected, c.preselected);
        // Cancel chooses nothing, whatever the dialog opened on.
        EXPECT_FALSE(choice.isStored);
        EXPECT_EQ(state.ChosenFolder, "");
        EXPECT_FALSE(Exists(m_program / "aok.ini"));
    }

    // OK on it stores it, as any choice.
    record.Set("InstallationDirectory", game);
    EXPECT_EQ(Choose(m_state, game).preselected, game);
    EXPECT_EQ(Ini(), "[Ruta]\r\nPath=" + game + "\\\r\n");

    // A player whose stored folder holds the game, or who has chosen in this run, is not
    // sent back to the installer's folder: the dialog opens on the stored one, and a cancel
    // still chooses nothing.
    record.Set("InstallationDirectory", m_root / "Other");
    WriteBytes(m_root / "Other\\empires2.exe", "game");
    AppState stored;
    stored.ProgramFolder = m_program.Path() + "\\";
    stored.Game = m_state.Game;
    const Choice choice = Choose(stored, std::nullopt);
    EXPECT_EQ(choice.preselected, game);
    EXPECT_FALSE(choice.isStored);
    EXPECT_EQ(stored.ChosenFolder, "");
    EXPECT_EQ(Choose(m_state, std::nullopt).preselected, game);
}
