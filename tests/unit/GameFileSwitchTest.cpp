// A version switch on disk: all or nothing, untouched files that are already right, copies
// of files that are not ours, attributes, long paths, and what a killed run leaves.
#include "core/AppState.h"
#include "core/Errors.h"
#include "core/GameFolder.h"
#include "core/GameFileSwitch.h"
#include "core/GameVersion.h"
#include "core/PayloadStore.h"
#include "core/SideFiles.h"
#include "core/SwitchJournal.h"
#include "core/SwitchRecovery.h"
#include "win32/Handles.h"

#include "Files.h"
#include "GameFolderSnapshot.h"
#include "LinuxCommands.h"
#include "Helpers.h"
#include "TempFolder.h"
#include "VersionSwitch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <thread>

namespace {

// A game folder and the program's state pointing at it.
class GameFileSwitchTest : public ::testing::Test {
protected:
    void SetUp() override { m_state.Game = GameFolder(m_game.Path() + "\\"); }
    void Install20() { WriteBytes(m_game / "Empires2.exe", Entry(kPayload20Exe)); }
    // Each row of a table starts from an empty game folder.
    void EmptyGameFolder()
    {
        RemoveTree(m_game.Path());
        CreateDirectoryA(m_game.Path().c_str(), nullptr);
    }

    TempFolder m_game;
    AppState m_state;
};

}  // namespace

TEST_F(GameFileSwitchTest, RunningGameLeavesEveryFileAsItWas)
{
    struct Case { const char* name; std::string addon; bool hasMarker; };
    const Case cases[] = {
        {"2.0 without the add-on", "", false},
        {"2.0 with a player's own age.dll", "my own age.dll", false},
        {"2.0B with an older marker", "old add-on", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyGameFolder();
        Install20();
        if (!c.addon.empty())
            WriteBytes(m_game / "age.dll", c.addon);
        if (c.hasMarker)
            WriteBytes(m_game / "on.ini", "on");
        const auto before = FolderContents(m_game.Path());

        {
            HeldFile game(m_game / "Empires2.exe");
            EXPECT_TRUE(game.IsHeld());
            EXPECT_EQ(FailureOf(GameVersion::V20B, m_state.Game),
                      EFCreateError(m_game / "Empires2.exe", ERROR_SHARING_VIOLATION).what());
        }  // let go first: a held file cannot be read here
        EXPECT_TRUE(FolderHolds(m_game.Path(), before));
    }
}

TEST_F(GameFileSwitchTest, FailedReplacePutsBackTheFilesAlreadyReplaced)
{
    // A view of the executable lets it open for writing but not be replaced, so 2.0B fails
    // on its last file, after age.dll and on.ini are in place.
    Install20();
    WriteBytes(m_game / "age.dll", "a player's own add-on");
    const auto before = FolderContents(m_game.Path());
    {
        HeldFile reader(m_game / "Empires2.exe", "--map");
        ASSERT_TRUE(reader.IsHeld());
        EXPECT_EQ(FailureOf(GameVersion::V20B, m_state.Game),
                  EFCreateError(m_game / "Empires2.exe", ERROR_ACCESS_DENIED).what());
    }
    // No name of a mapped file can be deleted: the one the executable was kept under waits
    // for the next start.
    TryFinishInterruptedSwitch(m_state.Game.Files());
    auto after = FolderContents(m_game.Path());
    // The player's add-on was copied before the first replace; the copy stays.
    EXPECT_EQ(after["age.dll.bak"], "a player's own add-on");
    after.erase("age.dll.bak");
    EXPECT_TRUE(after == before) << "now: " << NamesIn(FolderContents(m_game.Path()));

    // A folder where a kept file goes refuses the switch before anything changes.
    CreateDirectoryA(KeptPathFor(m_game / "Empires2.exe").c_str(), nullptr);
    EXPECT_EQ(FailureOf(GameVersion::V20A, m_state.Game),
              EKeptNameTaken(KeptPathFor(m_game / "Empires2.exe")).what());
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20Exe)));
}

// A rollback that cannot put a file back says the folder is not whole, and keeps the journal
// so that the next start finishes it. 2.0B to 2.0: on.ini is open in an editor, so it cannot
// be taken away; while the switch waits for it, another program opens the new executable.
TEST_F(GameFileSwitchTest, RollBackThatFailsLeavesItToTheNextStart)
{
    const std::map<std::string, std::string> version20B = {{"Empires2.exe", Entry(kPayload20aExe)},
                                                           {"age.dll", Entry(kPayloadAddon)},
                                                           {"on.ini", Entry(kPayloadMarker)}};
    for (const auto& [name, bytes] : version20B)
        WriteBytes(m_game / name, bytes);
    const std::string exe = m_game / "Empires2.exe";
    const std::string marker = m_game / "on.ini";
    const std::string journal = JournalPathFor(m_game / "");
    FileHandle editor(CreateFileA(marker.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(editor.IsValid());
    FileHandle otherProgram;
    std::atomic<bool> isSwitchDone = false;
    std::thread openNewExe([&] {
        // The executable is in place once its prepared file is gone; the switch then waits
        // two seconds for on.ini before it rolls back.
        while (!isSwitchDone && !otherProgram.IsValid()) {
            if (Exists(journal) && !Exists(PreparedPathFor(exe)))
                otherProgram = FileHandle(CreateFileA(exe.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            Sleep(1);
        }
    });
    const std::string failure = FailureOf(GameVersion::V20, m_state.Game);
    isSwitchDone = true;
    openNewExe.join();
    ASSERT_TRUE(otherProgram.IsValid()) << "the new executable was never seen in place; the switch said: " << failure;
    EXPECT_EQ(failure,
              EGameFolderNotWhole(std::make_exception_ptr(EFDeleteError(marker, ERROR_SHARING_VIOLATION))).what());
    otherProgram.Close();
    editor.Close();
    EXPECT_TRUE(Exists(journal));

    TryFinishInterruptedSwitch(m_state.Game.Files());
    EXPECT_TRUE(FolderHolds(m_game.Path(), version20B)) << "now: " << NamesIn(FolderContents(m_game.Path()));
}

TEST_F(GameFileSwitchTest, FileThatIsAlreadyRightIsNotRewritten)
{
    EXPECT_TRUE(SwitchTo(GameVersion::V20A, m_state.Game));
    const std::string exe = m_game / "Empires2.exe";
    const FILETIME old{0xD53E8000, 0x01C0F0A1};  // a date long past, so a rewrite would show
    ASSERT_TRUE(SetLastWrite(exe, old));
    const ULONGLONG index = FileIndexOf(exe);

    EXPECT_TRUE(SwitchTo(GameVersion::V20B, m_state.Game));
    EXPECT_TRUE(HoldsBytes(exe, Entry(kPayload20aExe)));
    const FILETIME written = LastWriteOf(exe);
    EXPECT_EQ(CompareFileTime(&old, &written), 0);
    EXPECT_EQ(FileIndexOf(exe), index) << "the executable was replaced";
    EXPECT_TRUE(HoldsBytes(m_game / "age.dll", Entry(kPayloadAddon)));
    EXPECT_EQ(ReadBytes(m_game / "on.ini"), "onon");

    // The same version again changes nothing and still confirms.
    const ULONGLONG addonIndex = FileIndexOf(m_game / "age.dll");
    EXPECT_TRUE(SwitchTo(GameVersion::V20B, m_state.Game));
    EXPECT_EQ(FileIndexOf(m_game / "age.dll"), addonIndex);
}

TEST_F(GameFileSwitchTest, FileThatIsNotOursIsKeptAsBakOnce)
{
    // A patched executable: the 2.0 one with its last byte changed, so only the end tells.
    std::string patched = Entry(kPayload20Exe);
    patched.back() ^= 1;
    struct Case { const char* file; GameVersion version; const char* entry; std::string own; };
    const Case cases[] = {
        {"Empires2.exe", GameVersion::V20, kPayload20Exe, "a player's own file"},
        {"Empires2.exe", GameVersion::V20B, kPayload20aExe, "a player's own file"},
        {"Empires2.exe", GameVersion::V20, kPayload20Exe, patched},
        {"age.dll", GameVersion::V20B, kPayloadAddon, "a player's own file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.entry + " over " + std::to_string(c.own.size()) + " bytes");
        EmptyGameFolder();
        const std::string path = m_game / c.file;
        WriteBytes(path, c.own);
        EXPECT_TRUE(SwitchTo(c.version, m_state.Game));
        EXPECT_TRUE(HoldsBytes(path, Entry(c.entry)));
        EXPECT_TRUE(HoldsBytes(path + ".bak", c.own));

        // Another patch later: the first copy stays, and the second gets a name of its own.
        WriteBytes(path, "another patch");
        EXPECT_TRUE(SwitchTo(c.version, m_state.Game));
        EXPECT_TRUE(HoldsBytes(path, Entry(c.entry)));
        EXPECT_TRUE(HoldsBytes(path + ".bak", c.own));
        EXPECT_EQ(ReadBytes(path + ".2.bak"), "another patch");

        // The player puts the first one back and switches again: it is kept again as the
        // newest copy, which a restore brings back, not the other patch's. Once more, and the
        // newest copy is that very file already.
        WriteBytes(path, c.own);
        EXPECT_TRUE(SwitchTo(c.version, m_state.Game));
        EXPECT_EQ(ReadBytes(path + ".3.bak"), c.own);
        WriteBytes(path, c.own);
        EXPECT_TRUE(SwitchTo(c.version, m_state.Game));
        EXPECT_FALSE(Exists(path + ".4.bak"));
    }
    // Files that are ours, and the marker, get no copy.
    EmptyGameFolder();
    Install20();
    WriteBytes(m_game / "on.ini", "player's marker");
    EXPECT_TRUE(SwitchTo(GameVersion::V20B, m_state.Game));
    EXPECT_TRUE(SwitchTo(GameVersion::V20, m_state.Game));
    const auto contents = FolderContents(m_game.Path());
    EXPECT_EQ(contents.size(), 2u) << NamesIn(contents);  // Empires2.exe and age.dll only
}

// Every number of the copies taken: the switch stops before anything changes, with a refusal
// of its own that tells the player to move the old copies away, and deletes none of them.
TEST_F(GameFileSwitchTest, FileWhoseCopiesTookEveryNumberStopsTheSwitch)
{
    const std::string exe = m_game / "Empires2.exe";
    WriteBytes(exe, "the newest patch");
    for (int number = 1; number <= kMaxBackupNumber; ++number)
        WriteBytes(BackupPathNumbered(exe, number), "patch " + std::to_string(number));
    const auto before = FolderContents(m_game.Path());
    try {
        ADD_FAILURE() << "switched past the last copy's number: " << SwitchTo(GameVersion::V20, m_state.Game);
    } catch (const EFCreateError& refused) {
        EXPECT_EQ(refused.Refusal(), FileRefusal::KeptCopiesFull);
        EXPECT_EQ(refused.FullPath(), BackupPathNumbered(exe, kMaxBackupNumber));
    }
    EXPECT_TRUE(FolderHolds(m_game.Path(), before));
}

TEST_F(GameFileSwitchTest, ReplacedFileKeepsHiddenSystemAndArchive)
{
    // Each with the archive bit: Wine gives every newly written file that bit, whatever is set.
    const DWORD cases[] = {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
                           FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
                           FILE_ATTRIBUTE_ARCHIVE};
    for (const DWORD attributes : cases) {
        SCOPED_TRACE(attributes);
        const std::string addon = m_game / "age.dll";
        SetFileAttributesA(addon.c_str(), FILE_ATTRIBUTE_NORMAL);
        WriteBytes(addon, "old add-on");
        SetFileAttributesA(addon.c_str(), attributes);
        if (AttributesOf(addon) != attributes) {
            ADD_FAILURE() << "this file system does not keep these attributes";
            continue;
        }
        EXPECT_TRUE(SwitchTo(GameVersion::V20B, m_state.Game));
        EXPECT_TRUE(HoldsBytes(addon, Entry(kPayloadAddon)));
        EXPECT_EQ(AttributesOf(addon), attributes);
    }
    // Read-only still refuses.
    SetFileAttributesA((m_game / "age.dll").c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteBytes(m_game / "age.dll", "old add-on");
    SetFileAttributesA((m_game / "age.dll").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(FailureOf(GameVersion::V20B, m_state.Game),
              EFCreateError(m_game / "age.dll", ERROR_ACCESS_DENIED, FileRefusal::ReadOnlyOnPurpose).what());
    EXPECT_EQ(ReadBytes(m_game / "age.dll"), "old add-on");
}

// Any write sets the archive bit, so that backup programs see the new file. Wine reports that
// bit on every file whatever was set, so there the check cannot be made, and says so.
TEST_F(GameFileSwitchTest, ReplacedFileGetsTheArchiveBit)
{
    const std::string exe = m_game / "Empires2.exe";
    WriteBytes(exe, "the player's own");  // something to write
    SetFileAttributesA(exe.c_str(), FILE_ATTRIBUTE_SYSTEM);
    if (AttributesOf(exe) != FILE_ATTRIBUTE_SYSTEM)
        GTEST_SKIP() << "this file system reports the archive bit on every file";
    EXPECT_TRUE(SwitchTo(GameVersion::V20, m_state.Game));
    EXPECT_EQ(AttributesOf(exe), FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
}

TEST_F(GameFileSwitchTest, GameFolderNearTheLengthLimitSwitches)
{
    // Lengths of the Empires2.exe path; Wine accepts 260 characters where Windows stops at 259.
    for (const size_t length : {247u, 256u, 259u, 260u}) {
        SCOPED_TRACE(length);
        const std::string folder = MakeFolderForExePath(m_game.Path(), length);
        EXPECT_TRUE(Exists(folder));
        AppState state;
        state.Game = GameFolder(folder + "\\");
        EXPECT_EQ(state.Game.ExePath().size(), length);
        // A player's own executable, whose .bak lies past MAX_PATH from 256 characters on.
        WriteBytes(state.Game.ExePath(), "a player's own executable");
        WriteBytes(state.Game.AddonPath(), Entry(kPayloadMarker));  // a known entry: no .bak to make

        EXPECT_TRUE(SwitchTo(GameVersion::V20B, state.Game));
        EXPECT_TRUE(HoldsBytes(state.Game.ExePath(), Entry(kPayload20aExe)));
        EXPECT_TRUE(HoldsBytes(state.Game.AddonPath(), Entry(kPayloadAddon)));
        EXPECT_EQ(ReadBytes(state.Game.MarkerPath()), "onon");
        EXPECT_TRUE(SwitchTo(GameVersion::V20, state.Game));
        EXPECT_TRUE(HoldsBytes(state.Game.ExePath(), Entry(kPayload20Exe)));
        EXPECT_EQ(ReadBytes(state.Game.ExePath() + ".bak"), "a player's own executable");
        EXPECT_EQ(FolderContents(folder).size(), 3u) << NamesIn(FolderContents(folder));
        RemoveTree(folder);
    }
}

TEST_F(GameFileSwitchTest, LeftoversOfAKilledRunGoAndOtherFilesStay)
{
    // What a run killed after its prepare (or after its last replace) leaves, beside files
    // whose names come close but are not ours.
    const std::map<std::string, std::string> players = {
        {"Empires2.exe.bak", "player's copy"}, {"Empires2.exe~", "editor backup"},
        {"Empires2.ex", "short"}, {"age.dll.old", "old"}, {"notes.txt", "notes"}, {"on.in!", "<folder>"},
    };
    const std::map<std::string, std::string> leftovers = {
        {"Empires2.ex~", std::string(4096, 'p')}, {"age.dl!", "kept add-on"}, {"on.in~", "on"},
        {"Empires2.ex#", "half a copy"},
    };
    struct Case { const char* name; bool isStartUp; };
    for (const Case& c : {Case{"at start-up", true}, Case{"by the next switch", false}}) {
        SCOPED_TRACE(c.name);
        EmptyGameFolder();
        Install20();
        for (const auto& [name, bytes] : players) {
            if (bytes == "<folder>")
                CreateDirectoryA((m_game / name).c_str(), nullptr);
            else
                WriteBytes(m_game / name, bytes);
        }
        for (const auto& [name, bytes] : leftovers)
            WriteBytes(m_game / name, bytes);

        if (c.isStartUp)
            TryFinishInterruptedSwitch(m_state.Game.Files());
        else
            EXPECT_TRUE(SwitchTo(GameVersion::V20, m_state.Game));
        auto expected = players;
        expected["Empires2.exe"] = Entry(kPayload20Exe);
        EXPECT_TRUE(FolderHolds(m_game.Path(), expected));
    }
}

TEST_F(GameFileSwitchTest, KilledWhileReplacingGoesBackToTheOldVersion)
{
    // 2.0 to 2.0B killed after age.dll and on.ini arrived, while the executable's old bytes
    // were being kept aside.
    struct Case { const char* name; bool isExeRenamedAside; };
    const Case cases[] = {
        {"old executable half copied aside (a drive without hard links)", false},
        {"old executable renamed aside", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyGameFolder();
        Install20();
        WriteBytes(m_game / "age.dll", Entry(kPayloadAddon));
        WriteBytes(m_game / "on.ini", Entry(kPayloadMarker));
        if (c.isExeRenamedAside)
            EXPECT_TRUE(MoveFileA((m_game / "Empires2.exe").c_str(), (m_game / "Empires2.ex!").c_str()));
        else
            WriteBytes(m_game / "Empires2.ex#", Entry(kPayload20Exe).substr(0, 100000));
        WriteBytes(m_game / "Empires2.ex~", Entry(kPayload20aExe));
        EXPECT_TRUE(WriteJournal(JournalPathFor(m_game / ""), {{m_game / "age.dll", false, kPayloadAddon},
                                                               {m_game / "on.ini", false, kPayloadMarker},
                                                               {m_game / "Empires2.exe", true, kPayload20aExe}}));

        TryFinishInterruptedSwitch(m_state.Game.Files());
        const std::map<std::string, std::string> expected = {{"Empires2.exe", Entry(kPayload20Exe)}};
        EXPECT_TRUE(FolderHolds(m_game.Path(), expected));
    }
}

// 2.0B to 2.0 stopped around the executable, with the journal this program writes. Whatever
// else has the new executable open (an editor, a backup or sync client), the next start
// never costs the 2.0B executable: it puts it back, or keeps everything for a start that
// can tell.
TEST_F(GameFileSwitchTest, RecoveryNeverThrowsAwayTheOldExecutable)
{
    constexpr DWORD kNotOpen = ~0u;
    struct Case { const char* name; bool isReplaced; DWORD otherProgramShares; };
    const Case cases[] = {
        {"stopped after the kept name was made", false, kNotOpen},
        {"stopped after the executable was replaced", true, kNotOpen},
        {"replaced, and open elsewhere sharing everything", true, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
        {"replaced, and open elsewhere sharing nothing", true, 0},
    };
    const std::map<std::string, std::string> version20B = {{"Empires2.exe", Entry(kPayload20aExe)},
                                                           {"age.dll", Entry(kPayloadAddon)},
                                                           {"on.ini", Entry(kPayloadMarker)}};
    const std::string exe = m_game / "Empires2.exe";
    const std::string kept = KeptPathFor(exe);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyGameFolder();
        for (const auto& [name, bytes] : version20B)
            WriteBytes(m_game / name, bytes);
        ASSERT_TRUE(CreateHardLinkA(kept.c_str(), exe.c_str(), nullptr));
        if (c.isReplaced) {
            DeleteFileA(exe.c_str());  // the kept name is now the old file's only one
            WriteBytes(exe, Entry(kPayload20Exe));
        }
        ASSERT_TRUE(WriteJournal(JournalPathFor(m_game / ""),
                                 {{exe, true, kPayload20Exe}, {m_game / "on.ini", true, ""}}));
        {
            const FileHandle otherProgram(c.otherProgramShares == kNotOpen
                                              ? INVALID_HANDLE_VALUE
                                              : CreateFileA(exe.c_str(), GENERIC_READ | GENERIC_WRITE,
                                                            c.otherProgramShares, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_EQ(otherProgram.IsValid(), c.otherProgramShares != kNotOpen);
            TryFinishInterruptedSwitch(m_state.Game.Files());
            EXPECT_TRUE(HoldsBytes(Exists(kept) ? kept : exe, Entry(kPayload20aExe)));
        }
        TryFinishInterruptedSwitch(m_state.Game.Files());  // a start after the other program let go
        EXPECT_TRUE(FolderHolds(m_game.Path(), version20B));
    }
}

// A row of a file that did not exist before the switch takes it away again, but only while
// it still holds what the switch wrote: one the player put there since is theirs.
TEST_F(GameFileSwitchTest, RollBackRemovesOnlyTheFileItWrote)
{
    struct Case { const char* name; std::string marker; bool isRemoved; bool isOpenElsewhere; };
    const Case cases[] = {
        {"the entry the switch wrote", Entry(kPayloadMarker), true, false},
        {"the player's own file since", "the player's own marker", false, false},
        // Unreadable until the other program lets go: not taken for the player's own.
        {"the entry the switch wrote, open elsewhere", Entry(kPayloadMarker), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyGameFolder();
        Install20();
        WriteBytes(m_game / "on.ini", c.marker);
        EXPECT_TRUE(WriteJournal(JournalPathFor(m_game / ""), {{m_game / "on.ini", false, kPayloadMarker}}));
        if (c.isOpenElsewhere) {
            const FileHandle otherProgram(
                CreateFileA((m_game / "on.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(otherProgram.IsValid());
            TryFinishInterruptedSwitch(m_state.Game.Files());
            EXPECT_TRUE(Exists(JournalPathFor(m_game / "")));
        }
        TryFinishInterruptedSwitch(m_state.Game.Files());
        EXPECT_EQ(Exists(m_game / "on.ini"), !c.isRemoved);
        EXPECT_FALSE(Exists(JournalPathFor(m_game / "")));
    }
}

// A journal that cannot be read, or names a file that is not a game file, is no plan to
// follow: the switch stops with its reason and the folder stays as it is, kept files and all.
TEST_F(GameFileSwitchTest, JournalThatCannotBeTrustedStopsTheSwitchAndKeepsEveryFile)
{
    struct Case { const char* name; std::string journal; bool isHeld; DWORD error; };
    const Case cases[] = {
        {"names a file that is not a game file", "1 notes.txt\r\n", false, ERROR_INVALID_DATA},
        {"far longer than any of ours", std::string(4000, '1'), false, ERROR_INVALID_DATA},
        // A restore's row may only name a kept copy of its own game file, beside it.
        {"restores from a file that is no kept copy", "1 Empires2.exe>notes.txt\r\n", false, ERROR_INVALID_DATA},
        {"restores from another file's copy", "1 Empires2.exe>age.dll.bak\r\n", false, ERROR_INVALID_DATA},
        {"restores from a copy in another folder", "1 Empires2.exe>..\\Empires2.exe.bak\r\n", false,
         ERROR_INVALID_DATA},
        {"restores from a copy numbered as none is", "1 Empires2.exe>Empires2.exe.02.bak\r\n", false,
         ERROR_INVALID_DATA},
        {"restores from a copy past the last number", "1 Empires2.exe>Empires2.exe.100.bak\r\n", false,
         ERROR_INVALID_DATA},
        // A file the switch creates is named with what it writes, or going back would take
        // away whatever stands there by then.
        {"creates a file without naming its content", "0 on.ini\r\n", false, ERROR_INVALID_DATA},
        {"held open by another program", "1 Empires2.exe\r\n", true, ERROR_SHARING_VIOLATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyGameFolder();
        WriteBytes(m_game / "Empires2.exe", "half-switched");
        WriteBytes(m_game / "Empires2.ex!", Entry(kPayload20Exe));  // the old game, kept aside
        WriteBytes(m_game / "notes.txt", "the player's notes");
        const std::string journal = JournalPathFor(m_game / "");
        WriteBytes(journal, c.journal);
        const auto before = FolderContents(m_game.Path());

        std::optional<HeldFile> held;
        if (c.isHeld) {
            held.emplace(journal);
            EXPECT_TRUE(held->IsHeld());
        }
        const std::string failure = FailureOf(GameVersion::V20A, m_state.Game);
        TryFinishInterruptedSwitch(m_state.Game.Files());  // at start-up: nothing either
        held.reset();
        EXPECT_EQ(failure, EJournalUnreadable(journal, c.error).what());
        EXPECT_TRUE(FolderHolds(m_game.Path(), before));
    }
}

// A power cut before the journal reached the disk leaves it short or zeroed: whatever part
// of it is there, nothing of the game was touched yet, so the start-up clean-up takes away
// the journal and the prepared files and leaves the old version as it was.
TEST_F(GameFileSwitchTest, JournalCutByAPowerCutLeavesTheOldVersion)
{
    Install20();
    WriteBytes(m_game / "notes.txt", "the player's notes");
    const auto before = FolderContents(m_game.Path());
    const std::string journal = JournalPathFor(m_game / "");
    // The journal of 2.0 to 2.0B, as the switch writes it.
    ASSERT_TRUE(WriteJournal(journal, {{m_state.Game.AddonPath(), false, kPayloadAddon},
                                       {m_state.Game.MarkerPath(), false, kPayloadMarker},
                                       {m_state.Game.ExePath(), true, kPayload20aExe}}));
    const std::string whole = ReadBytes(journal);
    std::vector<std::string> cuts = {std::string(whole.size(), '\0')};
    for (size_t length = 0; length < whole.size(); ++length)
        cuts.push_back(whole.substr(0, length));

    for (const std::string& cut : cuts) {
        SCOPED_TRACE(cut.find('\0') == std::string::npos ? "journal left as \"" + cut + "\"" : "journal zeroed");
        WriteBytes(journal, cut);
        for (const char* prepared : {"Empires2.ex~", "age.dl~", "on.in~"})
            WriteBytes(m_game / prepared, "prepared");
        TryFinishInterruptedSwitch(m_state.Game.Files());
        ASSERT_TRUE(FolderHolds(m_game.Path(), before));
    }

    // A drive that did not honour the flush: the executable was replaced, its old bytes kept
    // aside, and yet the journal is cut inside the executable's row. Nothing tells what that
    // row said, so nothing is undone or thrown away: the kept old executable stays.
    WriteBytes(journal, whole.substr(0, whole.size() - 5));
    WriteBytes(m_game / "Empires2.ex!", Entry(kPayload20Exe));
    WriteBytes(m_game / "Empires2.exe", Entry(kPayload20aExe));
    const auto replacedBeyondTheJournal = FolderContents(m_game.Path());
    TryFinishInterruptedSwitch(m_state.Game.Files());
    EXPECT_EQ(FailureOf(GameVersion::V20A, m_state.Game), EJournalUnreadable(journal, ERROR_INVALID_DATA).what());
    EXPECT_TRUE(FolderHolds(m_game.Path(), replacedBeyondTheJournal));
}

// A drive that does not honour the flush can lose a new file's bytes in a power cut after
// the rename put it in place, while the journal and the kept old file reached the disk: the
// executable is then empty, zeros or a part of the new one. The old one must come back.
TEST_F(GameFileSwitchTest, ReplacedFileThatLostItsBytesGivesWayToTheOldOne)
{
    const std::string newExe = Entry(kPayload20aExe);
    const std::map<std::string, std::string> lostBytes = {{"empty", ""},
                                                          {"zeros", std::string(newExe.size(), '\0')},
                                                          {"a part of the new one", newExe.substr(0, 4096)}};
    for (const auto& [what, left] : lostBytes) {
        SCOPED_TRACE("the executable left as " + what);
        Install20();
        const auto before = FolderContents(m_game.Path());
        ASSERT_TRUE(WriteJournal(JournalPathFor(m_game / ""), {{m_state.Game.ExePath(), true, kPayload20aExe}}));
        ASSERT_TRUE(CopyFileA((m_game / "Empires2.exe").c_str(), (m_game / "Empires2.ex!").c_str(), TRUE));
        WriteBytes(m_game / "Empires2.exe", left);
        TryFinishInterruptedSwitch(m_state.Game.Files());
        EXPECT_TRUE(FolderHolds(m_game.Path(), before));
    }
}

// Between a killed switch and the next start the player, an installer or another patch may
// have put a file of its own in place of a game file the switch had replaced. The old file
// goes back as ever, and the one found there is kept as a .bak, never lost.
TEST_F(GameFileSwitchTest, RecoveryKeepsWhatWasPutInPlaceSince)
{
    struct Case {
        const char* name;
        JournalRow row;
        std::string gameFile, keptName, old;
    };
    const Case cases[] = {
        {"a replaced executable", {m_state.Game.ExePath(), true, kPayload20aExe}, "Empires2.exe", "Empires2.ex!",
         Entry(kPayload20Exe)},
        {"a removed add-on", {m_state.Game.AddonPath(), true, ""}, "age.dll", "age.dl!", Entry(kPayloadAddon)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteJournal(JournalPathFor(m_game / ""), {c.row}));
        WriteBytes(m_game / c.keptName, c.old);
        WriteBytes(m_game / c.gameFile, "another patch's own");
        TryFinishInterruptedSwitch(m_state.Game.Files());
        EXPECT_TRUE(FolderHolds(m_game.Path(), {{c.gameFile, c.old}, {c.gameFile + ".bak", "another patch's own"}}));
        DeleteFileA((m_game / c.gameFile).c_str());
        DeleteFileA((m_game / (c.gameFile + ".bak")).c_str());
    }
}

// A link put at a kept name after a killed switch (by another account that shares the
// folder, say) is neither followed nor moved into a game file's place: the recovery leaves
// the journal for a later start and changes nothing, there or where the link leads.
TEST_F(GameFileSwitchTest, RecoveryPutsNoLinkInPlaceOfAGameFile)
{
    TempFolder elsewhere;
    WriteBytes(elsewhere / "secret.txt", "another account's file");
    WriteBytes(m_game / "Empires2.exe", Entry(kPayload20aExe));
    ASSERT_TRUE(WriteJournal(JournalPathFor(m_game / ""), {{m_state.Game.ExePath(), true, kPayload20aExe}}));
    ASSERT_TRUE(MakeUnixSymbolicLink(m_game / "Empires2.ex!", elsewhere / "secret.txt"));
    ASSERT_EQ(ReadBytes(m_game / "Empires2.ex!"), "another account's file");

    TryFinishInterruptedSwitch(m_state.Game.Files());
    EXPECT_EQ(ReadBytes(m_game / "Empires2.exe"), Entry(kPayload20aExe));
    EXPECT_EQ(ReadBytes(elsewhere / "secret.txt"), "another account's file");
    EXPECT_TRUE(Exists(JournalPathFor(m_game / "")));
}

// Whatever else stands at the lock file's name, put there to switch the exclusion off or by
// another copy's own means, is waited for like a holder, named when the wait runs out, and
// left as it was: another name of someone's file is neither written nor deleted.
TEST_F(GameFileSwitchTest, LockFileNameTakenBySomethingElseIsWaitedFor)
{
    // (A read-only file would do as well on Windows, but Wine run as root opens it for
    // writing all the same.)
    TempFolder elsewhere;
    const std::string othersFile = elsewhere / "someones.dat";
    const std::string lockName = LockFilePathFor(m_game / "");
    struct Case {
        const char* name;
        std::function<bool()> make;
        std::function<void()> expectUntouched;
    };
    const Case cases[] = {
        {"a folder", [&] { return CreateDirectoryA(lockName.c_str(), nullptr) != FALSE; },
         [&] { EXPECT_EQ(GetFileAttributesA(lockName.c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD{FILE_ATTRIBUTE_DIRECTORY}); }},
        {"another name of a file elsewhere",
         [&] {
             WriteBytes(othersFile, "someone's");
             return CreateHardLinkA(lockName.c_str(), othersFile.c_str(), nullptr) != FALSE;
         },
         [&] {
             EXPECT_EQ(ReadBytes(lockName), "someone's");
             EXPECT_EQ(ReadBytes(othersFile), "someone's");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Install20();
        ASSERT_TRUE(c.make());
        int waits = 0;
        try {
            (void)SwitchTo(GameVersion::V20A, m_state.Game,
                           {.turn = {.whileWaiting = [&](DWORD) { ++waits; }, .lockWaitMs = 200}});
            ADD_FAILURE() << "switched past something else at the lock's name";
        } catch (const ESwitchBusy& busy) {
            EXPECT_EQ(busy.TakenLockName(), lockName);
        }
        EXPECT_GT(waits, 0);
        EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20Exe)));
        c.expectUntouched();
        RemoveDirectoryA(lockName.c_str());
        DeleteFileA(lockName.c_str());
    }
}

// Another copy of the program in the middle of its own switch (the elevated repeat, say):
// its side files are no leftovers, so a start leaves them and a switch waits for it; once it
// is gone (here killed, so its lock is abandoned), the next start cleans up.
TEST_F(GameFileSwitchTest, AnotherCopyMidSwitchKeepsItsSideFiles)
{
    Install20();
    WriteBytes(m_game / "Empires2.ex~", Entry(kPayload20aExe));  // its prepared executable
    HeldFile otherCopy(m_game.Path(), "--hold-switch-lock");
    ASSERT_TRUE(otherCopy.IsHeld());

    TryFinishInterruptedSwitch(m_state.Game.Files());
    EXPECT_TRUE(Exists(m_game / "Empires2.ex~"));

    // A switch waits for it, and past its wait gives up with its own message, having changed
    // nothing.
    bool hasWaited = false;
    try {
        SwitchGameFiles({.changes = {{m_state.Game.ExePath(), kPayload20aExe, true}},
                         .gameFiles = m_state.Game.Files(),
                         .turn = {.whileWaiting = [&](DWORD) { hasWaited = true; }, .lockWaitMs = 300}});
        ADD_FAILURE() << "switched while another copy held the lock";
    } catch (const ESwitchBusy&) {
    }
    EXPECT_TRUE(hasWaited);
    EXPECT_TRUE(Exists(m_game / "Empires2.ex~"));
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", Entry(kPayload20Exe)));

    otherCopy.Kill();
    TryFinishInterruptedSwitch(m_state.Game.Files());
    const std::map<std::string, std::string> expected = {{"Empires2.exe", Entry(kPayload20Exe)}};
    EXPECT_TRUE(FolderHolds(m_game.Path(), expected));
}

namespace {

// The three game files' bytes as GameFolderSnapshot::GameFileBytes() gives them.
std::string GameFileBytes(const std::string& exe, const std::string& addon, const std::string& marker)
{
    return exe + addon + marker;
}

// What the folder held before the child's step began and what the step makes of it.
struct StepStates {
    std::string before;
    std::string target;
};

StepStates StatesOf(LONG step, const std::string& startedWith)
{
    const std::string missing = "<missing>";
    const std::string exe20 = Entry(kPayload20Exe), exe20a = Entry(kPayload20aExe), addon = Entry(kPayloadAddon);
    const std::string v20 = GameFileBytes(exe20, addon, missing);
    const std::string v20a = GameFileBytes(exe20a, addon, missing);
    const std::string v20b = GameFileBytes(exe20a, addon, Entry(kPayloadMarker));
    if (step & kFirstRound)
        return {startedWith, v20b};  // the first round's first step: 2.0B
    switch (SwitchStep(step)) {
    case SwitchStep::To20B: return {v20a, v20b};
    case SwitchStep::To20: return {v20b, v20};
    case SwitchStep::FailingTo20B: return {v20, v20};
    case SwitchStep::To20A: return {v20, v20a};
    case SwitchStep::Starting: break;
    }
    return {startedWith, startedWith};
}

// Kills a child that switches the game folder round the versions, kills times, at random
// moments and aimed at the writing of new files and at their replacing; checks the folder
// after each kill and after the next start's clean-up.
void SweepKills(const std::string& folder, int kills, unsigned seed)
{
    const VersionFiles versions{Entry(kPayload20Exe), Entry(kPayload20aExe), Entry(kPayloadAddon)};
    AppState state;
    state.Game = GameFolder(folder + "\\");
    std::mt19937 random(seed);
    std::uniform_int_distribution<DWORD> delay(0, 80);
    std::uniform_int_distribution<DWORD> replaceDelay(0, 4);
    std::map<std::string, int> stages;
    for (int i = 0; i < kills; ++i) {
        const std::string startedWith = GameFolderSnapshot(folder).GameFileBytes();
        const std::string eventName = "trobelin-versions-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(i);
        const HANDLE started = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
        const std::string stepName = eventName + "-step";
        const HANDLE shared = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG),
                                                 stepName.c_str());
        const volatile LONG* step = static_cast<const volatile LONG*>(MapViewOfFile(shared, FILE_MAP_READ, 0, 0, 0));
        ASSERT_TRUE(step);
        const HANDLE child = StartSelf("--switch-versions-forever \"" + folder + "\" " + eventName + " " + stepName);
        ASSERT_TRUE(child);
        ASSERT_EQ(WaitForSingleObject(started, 30000), WAIT_OBJECT_0);
        // A third of the kills land at random; a third while files are being replaced, where
        // a rollback is due: just after the journal appears; a third while the new files are
        // being written beside the old ones: just after the first appears. Aimed, the kills
        // reach both stages on a drive of any speed (on FAT, random ones rarely do).
        if (i % 3 == 2) {
            Sleep(delay(random));
        } else {
            // Every other kill aimed at the replacing waits for the switch that fails, so that
            // a rollback is reached however the kills fall among the steps.
            const bool isAimedAtFailing = i % 6 == 3;
            const auto isAimedAt = [&] {
                if (i % 3 == 0)
                    return (!isAimedAtFailing || SwitchStep(*step & ~kFirstRound) == SwitchStep::FailingTo20B) &&
                           Exists(JournalPathFor(folder + "\\"));
                for (const std::string& gameFile : state.Game.Files())
                    if (Exists(PreparedPathFor(gameFile)))
                        return true;
                return false;
            };
            // The child switches without end, so the aimed stage comes; a child that stopped
            // switching would otherwise have every later kill land anywhere, unseen. The look
            // gives the processor up between tries: on a loaded machine a spin would take it
            // from the very child it waits for.
            const DWORD since = GetTickCount();
            bool isReached = false;
            while (!(isReached = isAimedAt()) && GetTickCount() - since < 30000)
                SwitchToThread();
            EXPECT_TRUE(isReached) << "kill " << i << ": the aimed stage never came";
            if (i % 3 == 0)
                Sleep(replaceDelay(random));
        }
        // A child that died by itself would leave nothing to kill, and the round would test nothing.
        DWORD exitCode = 0;
        GetExitCodeProcess(child, &exitCode);
        EXPECT_EQ(exitCode, static_cast<DWORD>(STILL_ACTIVE)) << "kill " << i << ": the switching child had ended";
        TerminateProcess(child, 9);
        WaitForSingleObject(child, INFINITE);
        const LONG killedIn = *step;
        UnmapViewOfFile(const_cast<LONG*>(step));
        CloseHandle(shared);
        CloseHandle(child);
        CloseHandle(started);

        // Right after the kill: side files may stay, but no game file is missing or half.
        const GameFolderSnapshot killed(folder);
        const bool isFailing = SwitchStep(killedIn & ~kFirstRound) == SwitchStep::FailingTo20B;
        ++stages[killed.HasJournal()         ? (isFailing ? "replacing or rolling back a failed switch" : "replacing")
                 : killed.HasPreparedFiles() ? (isFailing ? "preparing a switch that fails" : "preparing")
                 : killed.HasKeptFiles()     ? "cleaning up"
                                             : "between switches"];
        EXPECT_TRUE(killed.HasWholeGameFiles(versions)) << "kill " << i << " left " << killed.Names();

        // After the clean-up of the next start: one version, whole, and nothing else. With
        // the journal there it is exactly the version before the switch, every file of it;
        // without, the clean-up changes no game file, and the folder is the version before or
        // the one the switch was making.
        TryFinishInterruptedSwitch(state.Game.Files());
        const GameFolderSnapshot now(folder);
        EXPECT_TRUE(now.IsOneWholeVersion(versions))
            << "kill " << i << " (" << killed.Names() << ") recovered to " << now.Names();
        const StepStates states = StatesOf(killedIn, startedWith);
        if (killed.HasJournal()) {
            EXPECT_TRUE(now.GameFileBytes() == states.before) << "kill " << i << ": the rollback is not the old version";
        } else {
            EXPECT_TRUE(now.GameFileBytes() == killed.GameFileBytes()) << "kill " << i << ": a game file changed";
            EXPECT_TRUE(now.GameFileBytes() == states.before || now.GameFileBytes() == states.target)
                << "kill " << i << ": neither the version before nor the one being made";
        }
    }
    std::string counts;
    for (const auto& [stage, count] : stages)
        counts += "killed while " + stage + ": " + std::to_string(count) + "\n";
    std::printf("%s", counts.c_str());
    // Kills that all landed outside the switches (a slow start) would have tested nothing.
    for (const char* stage : {"replacing", "replacing or rolling back a failed switch", "preparing"})
        EXPECT_GT(stages[stage], 0) << "never killed while " << stage << ":\n" << counts;
}

}  // namespace

TEST_F(GameFileSwitchTest, KilledAtAnyMomentLeavesOneWholeVersion)
{
    Install20();
    SweepKills(m_game.Path(), 100, 20041222);
}

// A USB stick, an SD card or an old partition: FAT keeps no hard links, so every old file is
// kept aside by a whole copy instead. The switch, its faults and the kill sweep's stages, there.
TEST(FatDrive, SwitchFaultsAndKillsOnADriveWithoutHardLinks)
{
    if (!Exists("U:\\trobelin-fat-drive"))
        GTEST_SKIP() << "no FAT drive mapped as U: (scripts/fat-drive needs root and FUSE)";
    TempFolder game("U:");
    WriteBytes(game / "link-probe", "");
    ASSERT_FALSE(CreateHardLinkA((game / "link-probe2").c_str(), (game / "link-probe").c_str(), nullptr))
        << "U: keeps hard links: it is no FAT drive";
    DeleteFileA((game / "link-probe").c_str());
    AppState state;
    state.Game = GameFolder(game.Path() + "\\");

    const std::string own = "a player's own executable";
    WriteBytes(state.Game.ExePath(), own);
    const std::map<std::string, std::string> v20b = {{"Empires2.exe", Entry(kPayload20aExe)},
                                                     {"Empires2.exe.bak", own},
                                                     {"age.dll", Entry(kPayloadAddon)},
                                                     {"on.ini", Entry(kPayloadMarker)}};
    auto v20 = v20b;
    v20.erase("on.ini");
    v20["Empires2.exe"] = Entry(kPayload20Exe);
    EXPECT_TRUE(SwitchTo(GameVersion::V20B, state.Game));
    EXPECT_TRUE(FolderHolds(game.Path(), v20b));
    EXPECT_TRUE(SwitchTo(GameVersion::V20, state.Game));
    EXPECT_TRUE(FolderHolds(game.Path(), v20));

    // The faults: a running game, and a reader's view that lets the executable open but not
    // be replaced (rolled back from the copies). A read-only file has its own test below.
    struct Fault { const char* name; const char* holder; DWORD error; };
    const Fault faults[] = {
        {"running game", "--hold", ERROR_SHARING_VIOLATION},
        {"executable mapped by a reader", "--map", ERROR_ACCESS_DENIED},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        HeldFile holder(state.Game.ExePath(), fault.holder);
        ASSERT_TRUE(holder.IsHeld());
        try {
            EXPECT_TRUE(SwitchTo(GameVersion::V20B, state.Game));
            ADD_FAILURE() << "the switch went through";
        } catch (const EFCreateError& failure) {
            EXPECT_EQ(failure.SystemError(), fault.error) << failure.what();
        }
        holder.Kill();
        TryFinishInterruptedSwitch(state.Game.Files());
        EXPECT_TRUE(FolderHolds(game.Path(), v20));
    }

    RemoveTree(game.Path());
    CreateDirectoryA(game.Path().c_str(), nullptr);
    WriteBytes(state.Game.ExePath(), Entry(kPayload20Exe));
    SweepKills(game.Path(), 30, 1982);
}

// A read-only executable on a FAT drive stops the switch before anything changes.
TEST(FatDrive, ReadOnlyExecutableStopsTheSwitch)
{
    if (!Exists("U:\\trobelin-fat-drive"))
        GTEST_SKIP() << "no FAT drive mapped as U: (scripts/fat-drive needs root and FUSE)";
    TempFolder game("U:");
    AppState state;
    state.Game = GameFolder(game.Path() + "\\");
    WriteBytes(state.Game.ExePath(), Entry(kPayload20Exe));
    SetFileAttributesA(state.Game.ExePath().c_str(), FILE_ATTRIBUTE_READONLY);
    if (!(AttributesOf(state.Game.ExePath()) & FILE_ATTRIBUTE_READONLY))
        GTEST_SKIP() << "the driver that mounts U: keeps no read-only bit (FAT itself does)";
    const auto before = FolderContents(game.Path());
    try {
        EXPECT_TRUE(SwitchTo(GameVersion::V20B, state.Game));
        ADD_FAILURE() << "the switch went through";
    } catch (const EFCreateError& failure) {
        EXPECT_EQ(failure.SystemError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << failure.what();
    }
    SetFileAttributesA(state.Game.ExePath().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(FolderHolds(game.Path(), before));
}

// Every fault a player's folder can put in a switch's way, against each version: the switch
// stops with the message that names the file and the cause, confirms nothing, and leaves the
// folder exactly as it was. A fault in a file the version does not write lets it through.
// Each version starts from a folder where it must change every file it writes.
TEST_F(GameFileSwitchTest, EachFaultStopsEveryVersionAndLeavesTheFolderAsItWas)
{
    enum class Fault { GameFolderGone, GameRunning, ExecutableMapped, ExecutableReadOnly, MarkerHeld, MarkerReadOnly,
                       FolderNamedLikeTheAddOn };
    const std::string exe = m_game / "Empires2.exe";
    const std::string addon = m_game / "age.dll";
    const std::string marker = m_game / "on.ini";
    const std::string gone = m_game / "gone";
    const std::string switched = "<no failure>";
    struct Case { const char* name; Fault fault; GameVersion version; std::string expected; };
    const Case cases[] = {
        {"folder gone, 2.0", Fault::GameFolderGone, GameVersion::V20,
         EFCreateError(gone + "\\Empires2.exe", ERROR_PATH_NOT_FOUND).what()},
        {"folder gone, 2.0A", Fault::GameFolderGone, GameVersion::V20A,
         EFCreateError(gone + "\\Empires2.exe", ERROR_PATH_NOT_FOUND).what()},
        {"folder gone, 2.0B", Fault::GameFolderGone, GameVersion::V20B,
         EFCreateError(gone + "\\age.dll", ERROR_PATH_NOT_FOUND).what()},
        {"game running, 2.0", Fault::GameRunning, GameVersion::V20, EFCreateError(exe, ERROR_SHARING_VIOLATION).what()},
        {"game running, 2.0A", Fault::GameRunning, GameVersion::V20A, EFCreateError(exe, ERROR_SHARING_VIOLATION).what()},
        {"game running, 2.0B", Fault::GameRunning, GameVersion::V20B, EFCreateError(exe, ERROR_SHARING_VIOLATION).what()},
        {"executable mapped, 2.0", Fault::ExecutableMapped, GameVersion::V20, EFCreateError(exe, ERROR_ACCESS_DENIED).what()},
        {"executable mapped, 2.0A", Fault::ExecutableMapped, GameVersion::V20A,
         EFCreateError(exe, ERROR_ACCESS_DENIED).what()},
        {"executable mapped, 2.0B", Fault::ExecutableMapped, GameVersion::V20B,
         EFCreateError(exe, ERROR_ACCESS_DENIED).what()},
        {"executable read-only, 2.0", Fault::ExecutableReadOnly, GameVersion::V20,
         EFCreateError(exe, ERROR_ACCESS_DENIED, FileRefusal::ReadOnlyOnPurpose).what()},
        {"executable read-only, 2.0A", Fault::ExecutableReadOnly, GameVersion::V20A,
         EFCreateError(exe, ERROR_ACCESS_DENIED, FileRefusal::ReadOnlyOnPurpose).what()},
        {"executable read-only, 2.0B", Fault::ExecutableReadOnly, GameVersion::V20B,
         EFCreateError(exe, ERROR_ACCESS_DENIED, FileRefusal::ReadOnlyOnPurpose).what()},
        {"marker held, 2.0", Fault::MarkerHeld, GameVersion::V20, EFDeleteError(marker, ERROR_SHARING_VIOLATION).what()},
        {"marker held, 2.0A", Fault::MarkerHeld, GameVersion::V20A, EFDeleteError(marker, ERROR_SHARING_VIOLATION).what()},
        {"marker held, 2.0B", Fault::MarkerHeld, GameVersion::V20B, EFCreateError(marker, ERROR_SHARING_VIOLATION).what()},
        {"marker read-only, 2.0", Fault::MarkerReadOnly, GameVersion::V20,
         EFCreateError(marker, ERROR_ACCESS_DENIED, FileRefusal::ReadOnlyOnPurpose).what()},
        {"marker read-only, 2.0A", Fault::MarkerReadOnly, GameVersion::V20A,
         EFCreateError(marker, ERROR_ACCESS_DENIED, FileRefusal::ReadOnlyOnPurpose).what()},
        {"marker read-only, 2.0B", Fault::MarkerReadOnly, GameVersion::V20B,
         EFCreateError(marker, ERROR_ACCESS_DENIED, FileRefusal::ReadOnlyOnPurpose).what()},
        {"a folder named age.dll, 2.0", Fault::FolderNamedLikeTheAddOn, GameVersion::V20, switched},
        {"a folder named age.dll, 2.0A", Fault::FolderNamedLikeTheAddOn, GameVersion::V20A, switched},
        {"a folder named age.dll, 2.0B", Fault::FolderNamedLikeTheAddOn, GameVersion::V20B,
         EFCreateError(addon, ERROR_ACCESS_DENIED, FileRefusal::FolderInTheWay).what()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFileAttributesA(exe.c_str(), FILE_ATTRIBUTE_NORMAL);
        SetFileAttributesA(marker.c_str(), FILE_ATTRIBUTE_NORMAL);
        EmptyGameFolder();
        WriteBytes(exe, Entry(c.version == GameVersion::V20 ? kPayload20aExe : kPayload20Exe));
        if (c.fault == Fault::FolderNamedLikeTheAddOn)
            CreateDirectoryA(addon.c_str(), nullptr);
        else
            WriteBytes(addon, "a player's own add-on");
        WriteBytes(marker, "an older marker");
        const auto before = FolderContents(m_game.Path());

        AppState state = m_state;
        if (c.fault == Fault::GameFolderGone)
            state.Game = GameFolder(gone + "\\");
        std::optional<HeldFile> holder;
        if (c.fault == Fault::GameRunning)
            holder.emplace(exe);
        else if (c.fault == Fault::ExecutableMapped)
            holder.emplace(exe, "--map");
        else if (c.fault == Fault::MarkerHeld)
            holder.emplace(marker);
        if (holder) {
            ASSERT_TRUE(holder->IsHeld());
        }
        if (c.fault == Fault::ExecutableReadOnly)
            SetFileAttributesA(exe.c_str(), FILE_ATTRIBUTE_READONLY);
        if (c.fault == Fault::MarkerReadOnly)
            SetFileAttributesA(marker.c_str(), FILE_ATTRIBUTE_READONLY);

        EXPECT_EQ(FailureOf(c.version, state.Game), c.expected);
        holder.reset();  // let go first: a held file cannot be read here
        // No name of a mapped file can be deleted: the one the executable was kept under waits
        // for the next start.
        if (c.fault == Fault::ExecutableMapped)
            TryFinishInterruptedSwitch(m_state.Game.Files());
        if (c.expected == switched) {
            EXPECT_EQ(VersionInPlace(m_state.Game), c.version);
            continue;
        }
            EXPECT_FALSE(Exists(gone));
        // A failure while replacing comes after the player's add-on was copied; the copy stays.
        auto expectedAfter = before;
        if (c.fault == Fault::ExecutableMapped && c.version == GameVersion::V20B)
            expectedAfter["age.dll.bak"] = "a player's own add-on";
        EXPECT_TRUE(FolderHolds(m_game.Path(), expectedAfter));
    }
    SetFileAttributesA(exe.c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesA(marker.c_str(), FILE_ATTRIBUTE_NORMAL);
}
