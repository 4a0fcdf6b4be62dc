// The version buttons of the real program: what each writes, what it leaves alone, and a
// failure that leaves the window usable.
#include "Driver.h"
#include "StoredGameFolder.h"
#include "WindowsVersion.h"

#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

#include "app/PlayerTexts.h"
#include "core/Errors.h"

namespace {

class SwitchingTest : public StoredGameFolderTest {};

// The restore item of the program's system menu as the program itself sees it, found by the
// text the player sees; nothing when the menu has no such item.
struct MenuItem {
    UINT id = 0;
    bool isEnabled = false;
};

std::optional<MenuItem> RestoreItemOf(HWND window, const std::string& reportPath)
{
    DeleteFileA(reportPath.c_str());
    if (!RunProbe("menuprobe.dll", window, reportPath))
        return std::nullopt;
    std::istringstream report(ReadBytes(reportPath));
    for (std::string line; std::getline(report, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t state = line.find('\t');
        const size_t text = line.find('\t', state + 1);
        if (text != std::string::npos && line.substr(text + 1) == kRestoreItemText)
            return MenuItem{static_cast<UINT>(std::strtoul(line.c_str(), nullptr, 10)),
                            line.substr(state + 1, text - state - 1) == "enabled"};
    }
    return std::nullopt;
}

}  // namespace

// With no folder chosen, a version button switches the folder the program was started in
// only where the game is; elsewhere (Downloads, say) it says so and writes nothing.
TEST(SwitchingWithoutAFolder, OnlyTheCurrentFolderWithTheGameIsSwitched)
{
    TempFolder program;
    {
        ProgramUnderTest app(program.Path(), program.Path());
        ASSERT_TRUE(app.MainWindow());
        app.Click(app.Control(kVersion20AButtonId));
        EXPECT_EQ(app.AnswerBox().text, ErrorShown(ENoGame()));
        EXPECT_EQ(app.Close(), 0u);
    }
    EXPECT_TRUE(FolderHolds(program.Path(), {{"Trobelin.exe", ReadBytes(ProgramPath())}}));

    // The program put into the game's folder.
    WriteBytes(program / "Empires2.exe", "old game");
    ProgramUnderTest app(program.Path(), program.Path());
    ASSERT_TRUE(app.MainWindow());
    app.Click(app.Control(kVersion20AButtonId));
    EXPECT_EQ(app.AnswerBox().text, "Cambiado a Empires 2.0A!");
    EXPECT_TRUE(HoldsBytes(program / "Empires2.exe", ProgramEntry("TESTFILE2")));
    EXPECT_EQ(app.Close(), 0u);
}

// Also run with Wine reporting Windows XP and 10 (tests/CMakeLists.txt): the program must be
// told that version, or those runs would only repeat this one.
TEST_F(SwitchingTest, EachButtonInstallsItsVersionAndConfirms)
{
    ProgramUnderTest app(m_program.Path(), m_program.Path());
    ASSERT_TRUE(app.MainWindow());
    {
        const std::string reportPath = m_program / "version-report.txt";
        ASSERT_TRUE(RunProbe("versionprobe.dll", app.MainWindow(), reportPath));
        std::string seen = ReadBytes(reportPath);
        seen = seen.substr(0, seen.find_first_of("\r\n"));
        EXPECT_EQ(seen, ExpectedWindowsVersionNumber()) << "the Windows version the program is told";
        DeleteFileA(reportPath.c_str());
    }
    struct Case { MainWindowControlId button; const char* confirmation; const char* exe; bool hasMarker; };
    const Case cases[] = {
        {kVersion20BButtonId, "Cambiado a Empires 2.0B!", "TESTFILE2", true},
        {kVersion20AButtonId, "Cambiado a Empires 2.0A!", "TESTFILE2", false},
        {kVersion20ButtonId, "Cambiado a Empires 2.0!", "TESTFILE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.confirmation);
        const HWND button = app.Control(c.button);
        ASSERT_TRUE(button);
        app.Click(button);
        const BoxContent box = app.AnswerBox();
        EXPECT_EQ(box.caption, "Trobelin");
        EXPECT_EQ(box.text, c.confirmation);
        EXPECT_FALSE(box.hasIcon);
        EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", ProgramEntry(c.exe)));
        EXPECT_TRUE(HoldsBytes(m_game / "age.dll", ProgramEntry("TESTFILE3")));  // stays after 2.0B
        EXPECT_EQ(Exists(m_game / "on.ini"), c.hasMarker);
    }
    EXPECT_EQ(app.Close(), 0u);
}

// A virus scanner that quarantines the new Empires2.exe the moment it is in place: the switch
// itself went through, but no confirmation may show without the game's executable.
TEST_F(SwitchingTest, ExecutableTakenAwayRightAfterTheSwitchIsSaid)
{
    WriteBytes(m_game / "Empires2.exe", ProgramEntry("TESTFILE"));
    ProgramUnderTest app(m_program.Path(), m_program.Path());
    ASSERT_TRUE(app.MainWindow());
    const std::string reportPath = m_program / "quarantine-report.txt";
    ASSERT_TRUE(RunProbe("quarantineprobe.dll", app.MainWindow(), reportPath));
    ASSERT_EQ(ReadBytes(reportPath).substr(0, 5), "armed");
    app.Click(app.Control(kVersion20BButtonId));
    const BoxContent box = app.AnswerBox();
    EXPECT_EQ(box.text, kExeGoneAfterSwitchText);
    EXPECT_TRUE(box.hasIcon);
    EXPECT_FALSE(Exists(m_game / "Empires2.exe"));
    EXPECT_TRUE(HoldsBytes(m_game / "age.dll", ProgramEntry("TESTFILE3")));  // the rest of the switch stands
    EXPECT_EQ(app.Close(), 0u);
}

TEST_F(SwitchingTest, FailureShowsTheErrorBoxAndTheWindowGoesOn)
{
    ProgramUnderTest app(m_program.Path(), m_program.Path());
    ASSERT_TRUE(app.MainWindow());
    RemoveTree(m_game.Path());  // the game folder disappears after start

    app.Click(app.Control(kVersion20AButtonId));
    const BoxContent error = app.AnswerBox();
    EXPECT_EQ(error.caption, "Trobelin");
    EXPECT_EQ(error.text, ErrorShown(EFCreateError(m_game / "Empires2.exe", ERROR_PATH_NOT_FOUND)));
    EXPECT_TRUE(error.hasIcon);
    // No confirmation after the error, once the click's handler is over.
    EXPECT_TRUE(app.HasHandledWhatWasPosted());
    EXPECT_TRUE(app.HasNoBox(0));

    CreateDirectoryA(m_game.Path().c_str(), nullptr);
    app.Click(app.Control(kVersion20ButtonId));
    EXPECT_EQ(app.AnswerBox().text, "Cambiado a Empires 2.0!");
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", ProgramEntry("TESTFILE")));
    EXPECT_EQ(app.Close(), 0u);
}

TEST_F(SwitchingTest, RunningGameShowsTheErrorAndChangesNothing)
{
    WriteBytes(m_game / "Empires2.exe", ProgramEntry("TESTFILE"));  // 2.0, no add-on yet
    ProgramUnderTest app(m_program.Path(), m_program.Path());
    ASSERT_TRUE(app.MainWindow());
    const HANDLE game = CreateFileA((m_game / "Empires2.exe").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(game, INVALID_HANDLE_VALUE);

    app.Click(app.Control(kVersion20BButtonId));
    const BoxContent error = app.AnswerBox();
    CloseHandle(game);
    EXPECT_EQ(error.text, ErrorShown(EFCreateError(m_game / "Empires2.exe", ERROR_SHARING_VIOLATION)));
    EXPECT_TRUE(error.hasIcon);
    EXPECT_TRUE(app.HasHandledWhatWasPosted());
    EXPECT_TRUE(app.HasNoBox(0));
    // age.dll and on.ini, the files before the executable, did not arrive either.
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", ProgramEntry("TESTFILE")));
    EXPECT_FALSE(Exists(m_game / "age.dll"));
    EXPECT_FALSE(Exists(m_game / "on.ini"));
    const auto contents = FolderContents(m_game.Path());
    EXPECT_EQ(contents.size(), 1u) << "nothing was left beside the game: " << NamesIn(contents);
    EXPECT_EQ(app.Close(), 0u);
}

TEST_F(SwitchingTest, GameFolderNearTheLengthLimitSwitches)
{
    // A folder inside the game folder whose Empires2.exe path is 259 characters long.
    const std::string folder = MakeFolderForExePath(m_game.Path(), 259);
    ASSERT_TRUE(Exists(folder));
    const std::string exe = folder + "\\Empires2.exe";
    ASSERT_EQ(exe.size(), 259u);
    WriteBytes(exe, ProgramEntry("TESTFILE"));
    WriteBytes(m_program / "aok.ini", SettingsNaming(folder));

    ProgramUnderTest app(m_program.Path(), m_program.Path());
    ASSERT_TRUE(app.MainWindow());
    app.Click(app.Control(kVersion20BButtonId));
    EXPECT_EQ(app.AnswerBox().text, "Cambiado a Empires 2.0B!");
    EXPECT_TRUE(HoldsBytes(exe, ProgramEntry("TESTFILE2")));
    EXPECT_TRUE(HoldsBytes(folder + "\\age.dll", ProgramEntry("TESTFILE3")));
    EXPECT_EQ(ReadBytes(folder + "\\on.ini"), "onon");
    EXPECT_EQ(app.Close(), 0u);
}

TEST_F(SwitchingTest, RightFilesStayAndFilesNotOursAreKeptOnce)
{
    // 2.0A installed long ago; the player's own add-on, hidden; what a killed run left; a
    // file of the player's.
    const std::string exe = m_game / "Empires2.exe";
    WriteBytes(exe, ProgramEntry("TESTFILE2"));
    const FILETIME longAgo{0xD53E8000, 0x01C0F0A1};
    ASSERT_TRUE(SetLastWrite(exe, longAgo));
    const ULONGLONG exeIndex = FileIndexOf(exe);
    WriteBytes(m_game / "age.dll", "the player's add-on");
    SetFileAttributesA((m_game / "age.dll").c_str(), FILE_ATTRIBUTE_HIDDEN);
    WriteBytes(m_game / "Empires2.ex~", "half a new executable");
    WriteBytes(m_game / "age.dl!", "an old add-on kept aside");
    WriteBytes(m_game / "notas.txt", "notas");

    ProgramUnderTest app(m_program.Path(), m_program.Path());
    ASSERT_TRUE(app.MainWindow());
    app.Click(app.Control(kVersion20BButtonId));
    EXPECT_EQ(app.AnswerBox().text, "Cambiado a Empires 2.0B!");
    const FILETIME written = LastWriteOf(exe);
    EXPECT_EQ(CompareFileTime(&longAgo, &written), 0) << "the right executable was written again";
    EXPECT_EQ(FileIndexOf(exe), exeIndex) << "the right executable was replaced";
    EXPECT_TRUE(AttributesOf(m_game / "age.dll") & FILE_ATTRIBUTE_HIDDEN);
    const std::map<std::string, std::string> expected = {
        {"Empires2.exe", ProgramEntry("TESTFILE2")}, {"age.dll", ProgramEntry("TESTFILE3")},
        {"age.dll.bak", "the player's add-on"},      {"on.ini", "onon"},
        {"notas.txt", "notas"},
    };
    EXPECT_TRUE(FolderHolds(m_game.Path(), expected));

    // Two executables of the player's in turn: the copy keeps the first.
    for (const char* own : {"the player's executable", "another patch's executable"}) {
        SCOPED_TRACE(own);
        WriteBytes(exe, own);
        app.Click(app.Control(kVersion20ButtonId));
        EXPECT_EQ(app.AnswerBox().text, "Cambiado a Empires 2.0!");
        EXPECT_TRUE(HoldsBytes(exe, ProgramEntry("TESTFILE")));
        EXPECT_EQ(ReadBytes(m_game / "Empires2.exe.bak"), "the player's executable");
    }
    EXPECT_EQ(app.Close(), 0u);
}

// For the shipped 32-bit build: start, switch once, close.
TEST_F(SwitchingTest, Smoke)
{
    ProgramUnderTest app(m_program.Path(), m_program.Path());
    ASSERT_TRUE(app.MainWindow());
    EXPECT_EQ(ProgramUnderTest::TextOf(app.PathBox()), m_game.Path() + "\\");
    app.Click(app.Control(kVersion20BButtonId));
    EXPECT_EQ(app.AnswerBox(300000).text, "Cambiado a Empires 2.0B!");
    EXPECT_TRUE(HoldsBytes(m_game / "Empires2.exe", ProgramEntry("TESTFILE2")));
    EXPECT_EQ(ReadBytes(m_game / "on.ini"), "onon");
    EXPECT_EQ(app.Close(), 0u);
}

// The system menu's restore: enabled only while the game folder holds a kept copy; like a
// switch it confirms, and the label shows what the folder holds afterwards.
TEST_F(SwitchingTest, SystemMenuRestoresTheKeptFiles)
{
    WriteBytes(m_game / "Empires2.exe", "a patched executable");
    ProgramUnderTest app(m_program.Path(), m_program.Path());
    ASSERT_TRUE(app.MainWindow());
    EXPECT_EQ(app.InstalledVersionShown("Versi\xf3n instalada: desconocida"), "Versi\xf3n instalada: desconocida");
    const std::string report = m_program / "menu.txt";
    const auto isEnabled = [&] {
        const std::optional<MenuItem> item = RestoreItemOf(app.MainWindow(), report);
        EXPECT_TRUE(item) << "no restore item in the system menu: " << ReadBytes(report);
        return item && item->isEnabled;
    };
    const std::optional<MenuItem> item = RestoreItemOf(app.MainWindow(), report);
    ASSERT_TRUE(item) << "no restore item in the system menu: " << ReadBytes(report);
    EXPECT_FALSE(item->isEnabled);

    // The switch keeps the patched executable: from then on there is something to restore.
    app.Click(app.Control(kVersion20ButtonId));
    EXPECT_EQ(app.AnswerBox().text, "Cambiado a Empires 2.0!");
    EXPECT_EQ(ReadBytes(m_game / "Empires2.exe.bak"), "a patched executable");
    EXPECT_TRUE(isEnabled());

    PostMessageA(app.MainWindow(), WM_SYSCOMMAND, item->id, 0);
    const BoxContent box = app.AnswerBox();
    EXPECT_EQ(box.text, "Restaurados: Empires2.exe");
    EXPECT_FALSE(box.hasIcon);
    EXPECT_EQ(ProgramUnderTest::TextOf(app.InstalledVersionLabel()), "Versi\xf3n instalada: desconocida");
    EXPECT_TRUE(FolderHolds(m_game.Path(), {{"Empires2.exe", "a patched executable"}}));
    EXPECT_FALSE(isEnabled());

    // A copy put there behind the program's back is seen when the menu opens.
    WriteBytes(m_game / "Empires2.exe.bak", "an older patch");
    SendMessageA(app.MainWindow(), WM_INITMENUPOPUP, 0, MAKELPARAM(0, TRUE));
    EXPECT_TRUE(isEnabled());
    EXPECT_EQ(app.Close(), 0u);
}
