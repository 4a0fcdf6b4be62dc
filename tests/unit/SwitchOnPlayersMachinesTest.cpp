// What players' Windows does to a switch that Wine on its own never shows, each situation
// built for real: a scanner that holds new files, another copy of the program that is not
// in this session, a virtualised on.ini that the game reads instead of the real one, and an
// on.ini that cannot be taken away.
#include "core/AppState.h"
#include "core/Errors.h"
#include "core/GameFolder.h"
#include "core/GameFileSwitch.h"
#include "core/GameVersion.h"
#include "core/PayloadStore.h"
#include "core/SideFiles.h"
#include "core/SwitchLock.h"
#include "core/SwitchRecovery.h"
#include "core/VirtualStore.h"
#include "win32/FileRetry.h"

#include "Files.h"
#include "Helpers.h"
#include "TempFolder.h"
#include "VersionSwitch.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <thread>

namespace {

// The game files of each version, as a folder holds them after a switch from 2.0.
std::map<std::string, std::string> FilesOf(GameVersion version)
{
    std::map<std::string, std::string> files = {{"Empires2.exe", Entry(kPayload20aExe)},
                                                {"age.dll", Entry(kPayloadAddon)}};
    if (version == GameVersion::V20)
        files["Empires2.exe"] = Entry(kPayload20Exe);
    if (version == GameVersion::V20B)
        files["on.ini"] = Entry(kPayloadMarker);
    return files;
}

class SwitchOnPlayersMachinesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_state.Game = GameFolder(m_game.Path() + "\\");
        WriteBytes(m_game / "Empires2.exe", Entry(kPayload20Exe));
    }

    TempFolder m_game;
    AppState m_state;
};

}  // namespace

TEST_F(SwitchOnPlayersMachinesTest, ScannerHoldingEachNewFileForAMomentDoesNotStopASwitch)
{
    HeldFile scanner(m_game.Path(), "--scan-300");
    ASSERT_TRUE(scanner.IsHeld());
    const unsigned long pausesBefore = HeldFilePauses();
    const GameVersion route[] = {GameVersion::V20B, GameVersion::V20A, GameVersion::V20, GameVersion::V20B,
                                 GameVersion::V20};
    for (const GameVersion version : route) {
        SCOPED_TRACE(NameOf(version));
        EXPECT_TRUE(SwitchTo(version, m_state.Game));
        EXPECT_TRUE(FolderHolds(m_game.Path(), FilesOf(version)));
        Sleep(100);  // the player's next click: the scanner has the new files open by then
    }
    // The switches met files the scanner held, and waited for them.
    EXPECT_GT(HeldFilePauses(), pausesBefore);
}

TEST_F(SwitchOnPlayersMachinesTest, ScannerHoldingLongerThanTheWaitFailsCleanlyNamingTheFile)
{
    EXPECT_TRUE(SwitchTo(GameVersion::V20A, m_state.Game));
    const auto before = FolderContents(m_game.Path());
    std::string failure;
    {
        // Held until the test lets go: the switch's wait is counted in pauses, which a busy
        // machine stretches well past any hold measured on a clock.
        HeldFile scanner(m_game.Path(), "--scan-until-killed");
        ASSERT_TRUE(scanner.IsHeld());
        failure = FailureOf(GameVersion::V20, m_state.Game);
        // The game files are the old version's at once; only side files such as the journal
        // may stay while the scanner holds them, for the next start to take away.
        EXPECT_EQ(ReadBytes(m_game / "Empires2.exe"), before.at("Empires2.exe"));
    }
    // Held, never "access denied": administrator rights would not help.
    EXPECT_NE(failure.find("(error " + std::to_string(ERROR_SHARING_VIOLATION) + ")"), std::string::npos) << failure;
    EXPECT_NE(failure.find("\"" + m_game.Path() + "\\Empires2.ex"), std::string::npos) << failure;
    TryFinishInterruptedSwitch(m_state.Game.Files());  // the next start
    EXPECT_TRUE(FolderHolds(m_game.Path(), before));
}

// Another user's session or another PC on a shared folder: no mutex of this session tells
// of it, only the lock file in the game folder.
TEST_F(SwitchOnPlayersMachinesTest, CopyInAnotherSessionIsWaitedFor)
{
    const std::string lockFile = LockFilePathFor(m_game / "");
    WriteBytes(lockFile, "");
    {
        HeldFile otherSession(lockFile);
        ASSERT_TRUE(otherSession.IsHeld());
        EXPECT_FALSE(SwitchLock(m_game / "", 300).IsHeld());

        // It finishes while this switch waits: the window is kept painting meanwhile.
        std::thread finish([&] {
            Sleep(700);
            otherSession.Kill();
        });
        std::vector<DWORD> waits;
        EXPECT_TRUE(SwitchTo(GameVersion::V20B, m_state.Game,
                             {.turn = {.whileWaiting = [&waits](DWORD waitedMs) { waits.push_back(waitedMs); }}}));
        finish.join();
        EXPECT_FALSE(waits.empty());
    }
    EXPECT_TRUE(FolderHolds(m_game.Path(), FilesOf(GameVersion::V20B)));

    // One that a power cut left behind is taken over, and goes with the switch.
    WriteBytes(lockFile, "");
    EXPECT_TRUE(SwitchTo(GameVersion::V20, m_state.Game));
    EXPECT_TRUE(FolderHolds(m_game.Path(), FilesOf(GameVersion::V20)));
}

// A folder where no lock file can be made (read-only, missing, no rights) is switched by
// nobody, but its copies in this session still take turns: the session's mutex alone.
TEST_F(SwitchOnPlayersMachinesTest, MutexAloneKeepsTurnsWhereNoLockFileCanBeMade)
{
    const std::string noFolder = m_game / "gone\\";
    std::optional<SwitchLock> first;
    first.emplace(noFolder, 0);
    ASSERT_TRUE(first->IsHeld());
    const auto isHeldByAnotherThread = [&] {
        bool isHeld = false;
        std::thread other([&] { isHeld = SwitchLock(noFolder, 100).IsHeld(); });
        other.join();
        return isHeld;
    };
    EXPECT_FALSE(isHeldByAnotherThread());
    first.reset();
    EXPECT_TRUE(isHeldByAnotherThread());
}

// The game reads %LOCALAPPDATA%\VirtualStore's copy of on.ini in place of the real one, so a
// stale copy there must go with the switch, and come back with a rollback.
class VirtualStoreTest : public SwitchOnPlayersMachinesTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"ProgramFiles", "LOCALAPPDATA"})
            m_saved[name] = ValueOf(name);
        SetEnvironmentVariableA("ProgramFiles", (m_profile / "Program Files").c_str());
        SetEnvironmentVariableA("LOCALAPPDATA", (m_profile / "Local").c_str());
        for (const std::string& folder : {m_profile / "Program Files", m_profile / "Program Files\\AoK"})
            CreateDirectoryA(folder.c_str(), nullptr);
        m_gameFolder = m_profile / "Program Files\\AoK";
        m_state.Game = GameFolder(m_gameFolder + "\\");
        WriteBytes(m_state.Game.ExePath(), Entry(kPayload20Exe));
        m_shadow = VirtualStorePathOf(m_state.Game.MarkerPath());
        for (size_t next = m_shadow.find('\\', (m_profile / "Local").size()); next != std::string::npos;
             next = m_shadow.find('\\', next + 1))
            CreateDirectoryA(m_shadow.substr(0, next).c_str(), nullptr);
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved)
            SetEnvironmentVariableA(name.c_str(), value ? value->c_str() : nullptr);
    }
    static std::optional<std::string> ValueOf(const char* name)
    {
        char value[32768];
        const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
        return length ? std::optional<std::string>(std::string(value, length)) : std::nullopt;
    }

    TempFolder m_profile;
    std::string m_gameFolder;
    std::string m_shadow;
    std::map<std::string, std::optional<std::string>> m_saved;
};

// A switch killed while it held the player's copy of on.ini aside: the next start puts it
// back, as a failed switch would have; a copy that has come back since wins. While another
// copy is switching, its copy aside is its own, and stays.
TEST_F(VirtualStoreTest, CopySetAsideByAKilledSwitchGoesBack)
{
    const std::string aside = m_shadow + ".trobelin";
    const std::string shadowFolder = m_shadow.substr(0, m_shadow.size() - 7);
    struct Case {
        const char* name;
        std::optional<std::string> shadow;  // what stands at the copy's name meanwhile
        bool isAnotherCopySwitching;
        std::map<std::string, std::string> expected;
    };
    const Case cases[] = {
        {"killed with the copy aside", std::nullopt, false, {{"on.ini", "the player's"}}},
        {"a copy has come back since", "newer", false, {{"on.ini", "newer"}}},
        {"another copy is switching", std::nullopt, true, {{"on.ini.trobelin", "the player's"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(aside, "the player's");
        DeleteFileA(m_shadow.c_str());
        if (c.shadow)
            WriteBytes(m_shadow, *c.shadow);
        {
            std::optional<HeldFile> otherCopy;
            if (c.isAnotherCopySwitching) {
                otherCopy.emplace(m_gameFolder, "--hold-switch-lock");
                ASSERT_TRUE(otherCopy->IsHeld());
            }
            (void)OpenGameFolder(m_state.Game.Text());
        }
        EXPECT_TRUE(FolderHolds(shadowFolder, c.expected));
        DeleteFileA(aside.c_str());
    }
}

TEST_F(VirtualStoreTest, StaleCopyOfTheMarkerGoesWithEverySwitch)
{
    const std::string expectedShadow = (m_profile / "Local\\VirtualStore") + m_gameFolder.substr(2) + "\\on.ini";
    ASSERT_EQ(m_shadow, expectedShadow);
    EXPECT_EQ(VirtualStorePathOf(m_game / "on.ini"), "") << "a folder that is not protected has no copy";

    for (const GameVersion version : {GameVersion::V20B, GameVersion::V20, GameVersion::V20A}) {
        WriteBytes(m_shadow, "onon");  // left by an older tool: the game would run as 2.0B
        EXPECT_TRUE(SwitchTo(version, m_state.Game));
        EXPECT_FALSE(Exists(m_shadow));
        EXPECT_TRUE(FolderHolds(m_gameFolder, FilesOf(version)));
        EXPECT_EQ(FolderContents(m_shadow.substr(0, m_shadow.size() - 7)).size(), 0u);
    }

    // A switch that fails after the real marker is gone puts both copies back.
    EXPECT_TRUE(SwitchTo(GameVersion::V20B, m_state.Game));
    WriteBytes(m_shadow, "stale");
    const auto before = FolderContents(m_gameFolder);
    {
        HeldFile reader(m_shadow);
        ASSERT_TRUE(reader.IsHeld());
        EXPECT_EQ(FailureOf(GameVersion::V20, m_state.Game),
                  EFDeleteError(m_shadow, ERROR_SHARING_VIOLATION).what());
    }
    EXPECT_TRUE(FolderHolds(m_gameFolder, before));
    EXPECT_EQ(ReadBytes(m_shadow), "stale");

    // So does one that fails in the game folder, the copy being aside by then.
    {
        HeldFile runningGame(m_state.Game.ExePath());
        ASSERT_TRUE(runningGame.IsHeld());
        EXPECT_EQ(FailureOf(GameVersion::V20, m_state.Game),
                  EFCreateError(m_state.Game.ExePath(), ERROR_SHARING_VIOLATION).what());
    }
    EXPECT_TRUE(FolderHolds(m_gameFolder, before));
    EXPECT_TRUE(FolderHolds(m_shadow.substr(0, m_shadow.size() - 7), {{"on.ini", "stale"}}));
}
