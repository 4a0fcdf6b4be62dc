// Sweeps through faults and bad stored settings with the real program. Each fault must leave
// the game folder holding the old file or the complete new one, show the right error, and
// leave the window answering the next click.
#include "Driver.h"

#include "Files.h"
#include "GameFolderSnapshot.h"
#include "TempFolder.h"

#include "core/Errors.h"
#include "core/SideFiles.h"
#include "core/SwitchJournal.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>

namespace {

struct Game {
    TempFolder program;
    std::string folder;  // the game folder, ends without a backslash
    std::string Exe() const { return folder + "\\Empires2.exe"; }
    void Store() const { WriteBytes(program / "aok.ini", SettingsNaming(folder)); }
};

// Failed checks of the running test so far, to tell which row of a table failed.
int FailuresSoFar()
{
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        failures += result->GetTestPartResult(i).failed();
    return failures;
}

struct Fault {
    const char* name;
    std::function<void(Game&)> arrange;        // makes the fault
    std::function<std::string(Game&)> error;   // the error box's text
    std::function<void(Game&)> repair;         // undoes it, so the next click can work
    bool canSucceedAfterRepair = true;
};

}  // namespace

TEST(FaultSweep, EveryFaultKeepsTheGameWholeAndTheWindowWorking)
{
    const std::string old = ProgramEntry("TESTFILE");    // version 2.0 installed before
    const std::string next = ProgramEntry("TESTFILE2");  // the 2.0A click installs this
    HANDLE held = INVALID_HANDLE_VALUE;
    const Fault faults[] = {
        {"missing game folder", [](Game& g) { RemoveTree(g.folder); },
         [](Game& g) { return ErrorShown(EFCreateError(g.Exe(), ERROR_PATH_NOT_FOUND)); },
         [](Game& g) { CreateDirectoryA(g.folder.c_str(), nullptr); }},
        {"read-only target", [](Game& g) { SetFileAttributesA(g.Exe().c_str(), FILE_ATTRIBUTE_READONLY); },
         [](Game& g) { return ErrorShown(EFCreateError(g.Exe(), ERROR_ACCESS_DENIED, FileRefusal::ReadOnlyOnPurpose)); },
         [](Game& g) { SetFileAttributesA(g.Exe().c_str(), FILE_ATTRIBUTE_NORMAL); }},
        {"target held open by the running game",
         [&](Game& g) { held = CreateFileA(g.Exe().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr); },
         [](Game& g) { return ErrorShown(EFCreateError(g.Exe(), ERROR_SHARING_VIOLATION)); },
         [&](Game&) { CloseHandle(held); }},
        // Beside the program and in the profile: a folder in the file's place, a file in the
        // profile folder's.
        {"unwritable aok.ini: a folder in its place", [](Game& g) {
             DeleteFileA((g.program / "aok.ini").c_str());
             CreateDirectoryA((g.program / "aok.ini").c_str(), nullptr);
             WriteBytes(ProfileFolderOfPrograms() + "\\Trobelin", "");
         },
         [](Game& g) {
             return ErrorShown(EIniFileException(g.program / "aok.ini", ProfileFolderOfPrograms() + "\\Trobelin\\aok.ini"));
         },
         [](Game& g) {
             RemoveDirectoryA((g.program / "aok.ini").c_str());
             DeleteFileA((ProfileFolderOfPrograms() + "\\Trobelin").c_str());
         }},
    };
    int trials = 0, survived = 0;
    for (const Fault& fault : faults) {
        const int failuresBefore = FailuresSoFar();
        SCOPED_TRACE(fault.name);
        TempFolder root;
        Game game{TempFolder(), root / "AoK"};
        CreateDirectoryA(game.folder.c_str(), nullptr);
        WriteBytes(game.Exe(), old);
        game.Store();
        ProgramUnderTest app(game.program.Path(), game.program.Path());
        if (!app.MainWindow())
            continue;  // the driver has reported it
        fault.arrange(game);
        ++trials;

        const bool isSettingsFault = std::string(fault.name).find("aok.ini") != std::string::npos;
        if (isSettingsFault) {
            const HWND dialog = app.OpenFolderDialog();
            if (!dialog || !app.SelectFolder(dialog, game.folder)) {
                ADD_FAILURE() << "could not choose the game folder in the dialog";
                fault.repair(game);
                continue;
            }
            ProgramUnderTest::PressButton(dialog, IDOK);
        } else {
            app.Click(app.Control(kVersion20AButtonId));
        }
        const BoxContent error = app.AnswerBox();
        EXPECT_EQ(error.text, fault.error(game));
        EXPECT_TRUE(error.hasIcon);
        const bool isFolderGone = !Exists(game.folder);

        fault.repair(game);  // first, or a file held open could not be read here
        const std::string now = ReadBytes(game.Exe());
        const bool isWhole = now == old || now == next || (now == "<missing>" && isFolderGone);
        EXPECT_TRUE(isWhole) << "the executable holds " << now.size() << " bytes";
        app.Click(app.Control(kVersion20AButtonId));
        EXPECT_EQ(app.AnswerBox().text, "Cambiado a Empires 2.0A!");
        EXPECT_TRUE(HoldsBytes(game.Exe(), next));
        EXPECT_EQ(app.Close(), 0u);
        survived += isWhole && FailuresSoFar() == failuresBefore;
    }
    std::printf("fault sweep: %d trials, %d survived\n", trials, survived);
    EXPECT_EQ(trials, static_cast<int>(std::size(faults))) << "a fault was never tried";
}

// The small RAM drive T: is mapped by the build (scripts/small-drive) where root may mount.
TEST(FaultSweep, FullDriveKeepsTheOldExecutable)
{
    if (!Exists("T:\\trobelin-small-drive"))
        GTEST_SKIP() << "no small drive mapped as T:";
    TempFolder root("T:\\");
    Game game{TempFolder(), root.Path()};
    const std::string old(120000, 'o');  // a whole 2.0 executable would not fit this drive
    WriteBytes(game.Exe(), old);
    game.Store();
    ProgramUnderTest app(game.program.Path(), game.program.Path());
    ASSERT_TRUE(app.MainWindow());
    for (const MainWindowControlId button : {kVersion20AButtonId, kVersion20ButtonId}) {  // the second answers too
        app.Click(app.Control(button));
        const BoxContent error = app.AnswerBox();
        // The box's words of old, and what to do about a full disk.
        EXPECT_EQ(error.text, ErrorShown(EWriteError()));
        EXPECT_TRUE(HoldsBytes(game.Exe(), old));
    }
    EXPECT_EQ(app.Close(), 0u);
}

TEST(FaultSweep, KilledDuringSwitchesNeverLosesTheGame)
{
    const VersionFiles versions{ProgramEntry("TESTFILE"), ProgramEntry("TESTFILE2"), ProgramEntry("TESTFILE3")};
    TempFolder root;
    Game game{TempFolder(), root / "AoK"};
    CreateDirectoryA(game.folder.c_str(), nullptr);
    WriteBytes(game.Exe(), versions.exe20);
    game.Store();
    std::mt19937 random(2001);
    // A switch takes a few milliseconds: kills spread over that time, to the microsecond. A
    // third land at random from the click; a third are aimed at the writing of the new files
    // beside the old ones (from the moment the first appears), and a third at their
    // replacing, where a rollback is due (from the moment the journal appears), so that every
    // stage is reached on a machine of any speed, an emulated one too.
    std::uniform_int_distribution<LONGLONG> delayMicroseconds(0, 30000);
    std::uniform_int_distribution<LONGLONG> aimedDelayMicroseconds(0, 3000);
    const std::string journal = JournalPathFor(game.folder + "\\");
    const std::string preparedNames[] = {PreparedPathFor(game.Exe()), PreparedPathFor(game.folder + "\\age.dll"),
                                         PreparedPathFor(game.folder + "\\on.ini")};
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const MainWindowControlId buttons[] = {kVersion20BButtonId, kVersion20ButtonId, kVersion20AButtonId};
    std::map<std::string, int> stages;
    const int kills = 100;
    int lost = 0;
    int missedAims = 0;
    // What the last kill left, checked once the next start has cleaned up after it.
    struct LastKill { bool hadJournal = false; std::string before; std::string killed; };
    std::optional<LastKill> last;
    const auto checkRecovery = [&](const LastKill& kill) {
        const std::string now = GameFolderSnapshot(game.folder).GameFileBytes();
        if (kill.hadJournal)
            EXPECT_TRUE(now == kill.before) << "the rollback is not the version before the switch";
        else
            EXPECT_TRUE(now == kill.killed) << "the clean-up changed a game file";
    };
    enum class Aim { Random, Preparing, Replacing };
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        // Every fourth switch finds the executable mapped by a reader: it is written beside
        // the game, cannot take its place, and the switch rolls back what it replaced.
        const bool isFailing = i % 4 == 3;
        const Aim aim = Aim(i / 3 % 3);  // each aim at each button in turn
        std::string before;
        {
            // This start finishes what the last kill left: after it, one version, whole.
            ProgramUnderTest app(game.program.Path(), game.program.Path());
            ASSERT_TRUE(app.MainWindow());
            // The window can show a moment before its start-up work ends: give it a while.
            const bool isRecovered =
                WaitFor([&] { return GameFolderSnapshot(game.folder).IsOneWholeVersion(versions); }, 10000);
            EXPECT_TRUE(isRecovered) << "after start: " << GameFolderSnapshot(game.folder).Names();
            if (last)
                checkRecovery(*last);

            std::optional<MappedView> mapped;
            if (isFailing) {
                mapped.emplace(game.Exe());
                ASSERT_TRUE(mapped->IsMapped());
            }
            before = GameFolderSnapshot(game.folder).GameFileBytes();
            app.Click(app.Control(buttons[i % 3]));
            LARGE_INTEGER start, now;
            QueryPerformanceCounter(&start);
            if (aim != Aim::Random) {
                const auto isAimedAt = [&] {
                    if (aim == Aim::Replacing)
                        return Exists(journal);
                    for (const std::string& name : preparedNames)
                        if (Exists(name))
                            return true;
                    return false;
                };
                // A button whose version is there already writes nothing, and its aim is missed:
                // the box that ends the click says so at once.
                bool isReached = false;
                bool isOver = false;
                // Between looks the processor goes to the program: on a loaded machine a spin
                // would take it from the very switch it waits for.
                for (int spin = 0; !isReached && !isOver; ++spin) {
                    QueryPerformanceCounter(&now);
                    isReached = isAimedAt();
                    isOver = now.QuadPart - start.QuadPart >= 3 * frequency.QuadPart ||
                             (spin % 64 == 63 && !app.HasNoBox(0));
                    if (!isReached)
                        SwitchToThread();
                }
                missedAims += !isReached;
                start = now;
            }
            const LONGLONG wait = (aim == Aim::Random ? delayMicroseconds : aimedDelayMicroseconds)(random) *
                                  frequency.QuadPart / 1000000;
            do
                QueryPerformanceCounter(&now);
            while (now.QuadPart - start.QuadPart < wait);
            TerminateProcess(app.Process(), 9);
            WaitForSingleObject(app.Process(), INFINITE);
        }
        // Right after the kill: side files may be left, never a missing or half game file.
        const GameFolderSnapshot killed(game.folder);
        // In a switch that fails, the kill lands while it waits for the executable to come
        // free, or while it puts back what it replaced.
        ++stages[killed.HasJournal() ? (isFailing ? "killed while a failing switch waited or rolled back" : "killed while replacing")
                 : killed.HasPreparedFiles() ? "killed while preparing"
                 : killed.HasKeptFiles()     ? "killed while cleaning up"
                 : before == killed.GameFileBytes() ? "killed before a switch, or after a failed one"
                                                    : "killed after a switch"];
        if (!killed.HasWholeGameFiles(versions)) {
            ++lost;
            ADD_FAILURE() << "a game file is missing or half written; folder: " << killed.Names();
        }
        last = LastKill{killed.HasJournal(), before, killed.GameFileBytes()};
    }
    {
        // The last kill's clean-up, by one more start.
        ProgramUnderTest app(game.program.Path(), game.program.Path());
        ASSERT_TRUE(app.MainWindow());
        EXPECT_TRUE(WaitFor([&] { return GameFolderSnapshot(game.folder).IsOneWholeVersion(versions); }, 10000));
        checkRecovery(*last);
    }
    std::string counts;
    for (const auto& [stage, count] : stages)
        counts += "  " + stage + ": " + std::to_string(count) + "\n";
    std::printf("kill sweep: %d kills, %d left a damaged game file, %d aimed at a stage that never came\n%s", kills,
                lost, missedAims, counts.c_str());
    // Kills that all landed before the switches began (a slow machine) would have tested nothing.
    for (const char* stage : {"killed while preparing", "killed while replacing",
                              "killed while a failing switch waited or rolled back"})
        EXPECT_GT(stages[stage], 0) << stage << " was never reached:\n" << counts;
}

// Whatever aok.ini holds, the window starts, shows what the profile functions read from it,
// and a switch either writes into that folder or is refused with the error box. Each row
// says which, and what the player sees.
TEST(SettingsSweep, BadStoredSettingsNeverCrashOrHang)
{
    TempFolder root;
    const std::string annoFolder = root / "A\xf1o";  // a Windows-1252 name
    CreateDirectoryA(annoFolder.c_str(), nullptr);
    WriteBytes(root / "file.txt", "not a folder");
    // A stored folder whose Empires2.exe path has this length.
    auto folderForExePathOf = [&](size_t length) { return MakeFolderForExePath(root.Path(), length) + "\\"; };
    std::string garbage;
    std::mt19937 random(1252);
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>(random() & 0xFF);
    const std::string utf16 = std::string("\xFF\xFE[\0R\0u\0t\0a\0]\0\r\0\n\0P\0a\0t\0h\0=\0C\0:\0\\\0\r\0\n\0", 32);
    const std::string aaaa(2047, 'a');  // the longest value the program reads
    const std::string to259 = folderForExePathOf(259), to260 = folderForExePathOf(260), to261 = folderForExePathOf(261);
    const std::string program = "<program>";  // the program's own folder, its current one too
    // Read back as no folder at all: the program's own folder holds no game, so nothing is written.
    const std::string noGame = "<no game>";

    struct Case {
        const char* name;
        std::string ini;
        std::string shown;   // in the path box
        std::string folder;  // where Empires2.exe is written, or "" when the switch is refused
        DWORD error = 0;     // the system's reason in the refusal
    };
    const Case cases[] = {
        {"binary garbage", garbage, "", noGame},
        {"a 1 MB line, cut to 2047 characters", "[Ruta]\r\nPath=" + std::string(1 << 20, 'a') + "\r\n", aaaa, "",
         ERROR_FILENAME_EXCED_RANGE},
        {"no line end", "[Ruta]\r\nPath=" + annoFolder + "\\", annoFolder + "\\", annoFolder + "\\"},
        // Wine reads the value as "C:": a drive-relative folder, the program's own on drive C:.
        {"UTF-16 with byte-order mark", utf16, "C:", program},
        {"section twice: the first counts", "[Ruta]\r\nPath=" + annoFolder + "\\\r\n[Ruta]\r\nPath=Q:\\other\\\r\n",
         annoFolder + "\\", annoFolder + "\\"},
        {"key twice: the first counts", "[Ruta]\r\nPath=" + annoFolder + "\\\r\nPath=Q:\\other\\\r\n",
         annoFolder + "\\", annoFolder + "\\"},
        {"blanks and quotes around the value", "[Ruta]\r\n  Path =  \"" + annoFolder + "\\\"  \r\n",
         annoFolder + "\\", annoFolder + "\\"},
        {"section and key in other case, LF line ends", "[RUTA]\npath=" + annoFolder + "\\\n", annoFolder + "\\",
         annoFolder + "\\"},
        {"empty value", "[Ruta]\r\nPath=\r\n", "", noGame},
        {"only quotes", "[Ruta]\r\nPath=\"\"\r\n", "", noGame},
        {"a path to a file", "[Ruta]\r\nPath=" + root / "file.txt" + "\\\r\n", root / "file.txt" + "\\", "",
         ERROR_PATH_NOT_FOUND},
        {"a drive that does not exist", "[Ruta]\r\nPath=Q:\\AoK\\\r\n", "Q:\\AoK\\", "", ERROR_PATH_NOT_FOUND},
        // Windows would name the missing network path; Wine says the path is not found.
        {"a UNC path", "[Ruta]\r\nPath=\\\\nohost.invalid\\share\\AoK\\\r\n", "\\\\nohost.invalid\\share\\AoK\\", "",
         ERROR_PATH_NOT_FOUND},
        {"a Windows-1252 name", "[Ruta]\r\nPath=" + annoFolder + "\\\r\n", annoFolder + "\\", annoFolder + "\\"},
        {"259 characters", "[Ruta]\r\nPath=" + to259 + "\r\n", to259, to259},
        {"260 characters (Wine takes them; Windows stops at 259)", "[Ruta]\r\nPath=" + to260 + "\r\n", to260, to260},
        {"261 characters", "[Ruta]\r\nPath=" + to261 + "\r\n", to261, "", ERROR_FILENAME_EXCED_RANGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder programFolder;
        WriteBytes(programFolder / "aok.ini", c.ini);
        const std::string folder = c.folder == program ? programFolder.Path() + "\\" : c.folder;

        ProgramUnderTest app(programFolder.Path(), programFolder.Path());
        if (!app.MainWindow())
            continue;  // the driver has reported it
        EXPECT_EQ(ProgramUnderTest::TextOf(app.PathBox()), c.shown);
        app.Click(app.Control(kVersion20AButtonId));
        const BoxContent box = app.AnswerBox();
        EXPECT_EQ(box.caption, "Trobelin");
        if (c.folder == noGame) {
            EXPECT_EQ(box.text, ErrorShown(ENoGame()));
            EXPECT_TRUE(FolderHolds(programFolder.Path(), {{"Trobelin.exe", ReadBytes(ProgramPath())},
                                                           {"aok.ini", c.ini}}));
        } else if (!folder.empty()) {
            EXPECT_EQ(box.text, "Cambiado a Empires 2.0A!");
            EXPECT_TRUE(HoldsBytes(folder + "Empires2.exe", ProgramEntry("TESTFILE2")));
            DeleteFileA((folder + "Empires2.exe").c_str());
        } else {
            // The message names the executable's full path; one too long for the system to
            // make absolute is named as stored.
            const std::string exe = c.shown + "Empires2.exe";
            const bool isRelative = exe.find(':') == std::string::npos && exe.rfind("\\\\", 0) != 0;
            char full[MAX_PATH] = {};
            const DWORD length =
                isRelative ? GetFullPathNameA((programFolder.Path() + "\\" + exe).c_str(), sizeof full, full, nullptr) : 0;
            const std::string fullPath = length && length < sizeof full ? std::string(full, length) : exe;
            EXPECT_EQ(box.text, ErrorShown(EFCreateError(fullPath, c.error)));
            EXPECT_TRUE(box.hasIcon);
        }
        EXPECT_EQ(app.Close(), 0u);
    }
}
