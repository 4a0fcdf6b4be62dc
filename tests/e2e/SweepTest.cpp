// Sweeps through faults and bad stored settings with the real program. Each fault must leave
// the game folder holding the old file or the complete new one, show the right error, and
// leave the window answering the next click.
#include "Driver.h"

#include "Files.h"
#include "TempFolder.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

std::string ErrorShown(const Exception& failure)
{
    std::string text = failure.what();
    return text + ".";  // every message here ends in a letter
}

struct Game {
    TempFolder program;
    std::string folder;  // the game folder, ends without a backslash
    std::string Exe() const { return folder + "\\Empires2.exe"; }
    void Store() const { WriteBytes(program / "aok.ini", "[Ruta]\r\nPath=" + folder + "\\\r\n"); }
};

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
         [](Game& g) { return ErrorShown(EFCreateError(g.Exe(), ERROR_ACCESS_DENIED)); },
         [](Game& g) { SetFileAttributesA(g.Exe().c_str(), FILE_ATTRIBUTE_NORMAL); }},
        {"target held open by the running game",
         [&](Game& g) { held = CreateFileA(g.Exe().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr); },
         [](Game& g) { return ErrorShown(EFCreateError(g.Exe(), ERROR_SHARING_VIOLATION)); },
         [&](Game&) { CloseHandle(held); }},
        {"unwritable aok.ini: a folder in its place", [](Game& g) {
             DeleteFileA((g.program / "aok.ini").c_str());
             CreateDirectoryA((g.program / "aok.ini").c_str(), nullptr);
         },
         [](Game& g) { return ErrorShown(EIniFileException(g.program / "aok.ini")); },
         [](Game& g) { RemoveDirectoryA((g.program / "aok.ini").c_str()); }},
    };
    int trials = 0, survived = 0;
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        TempFolder root;
        Game game{TempFolder(), root / "AoK"};
        CreateDirectoryA(game.folder.c_str(), nullptr);
        WriteBytes(game.Exe(), old);
        game.Store();
        ProgramUnderTest app(game.program.Path(), game.program.Path());
        ASSERT_TRUE(app.MainWindow());
        fault.arrange(game);
        ++trials;

        const bool isSettingsFault = std::string(fault.name).find("aok.ini") != std::string::npos;
        if (isSettingsFault) {
            app.Click(app.Control("Button", "Cambiar"));
            const HWND dialog = app.WaitForFolderDialog();
            ASSERT_TRUE(dialog);
            ASSERT_TRUE(app.SelectFolder(dialog, game.folder));
            ProgramUnderTest::PressButton(dialog, IDOK);
        } else {
            app.Click(app.Control("Button", "Version 2.0A"));
        }
        const BoxContent error = app.AnswerBox();
        EXPECT_EQ(error.text, fault.error(game));
        EXPECT_TRUE(error.hasIcon);
        const bool isFolderGone = !Exists(game.folder);

        fault.repair(game);  // first, or a file held open could not be read here
        const std::string now = ReadBytes(game.Exe());
        const bool isWhole = now == old || now == next || (now == "<missing>" && isFolderGone);
        EXPECT_TRUE(isWhole) << "the executable holds " << now.size() << " bytes";
        app.Click(app.Control("Button", "Version 2.0A"));
        EXPECT_EQ(app.AnswerBox().text, "Cambiado a Empires 2.0A!");
        EXPECT_TRUE(HoldsBytes(game.Exe(), next));
        EXPECT_EQ(app.Close(), 0u);
        survived += isWhole && !::testing::Test::HasFailure();
    }
    std::printf("fault sweep: %d trials, %d survived\n", trials, survived);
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
    for (const char* button : {"Version 2.0A", "Version 2.0"}) {  // the second click answers too
        app.Click(app.Control("Button", button));
        const BoxContent error = app.AnswerBox();
        EXPECT_EQ(error.text, "Stream write error.");
        EXPECT_TRUE(HoldsBytes(game.Exe(), old));
    }
    EXPECT_EQ(app.Close(), 0u);
}

TEST(FaultSweep, KilledDuringSwitchesNeverLosesTheGame)
{
    const std::string v20 = ProgramEntry("TESTFILE"), v20a = ProgramEntry("TESTFILE2");
    const std::string addon = ProgramEntry("TESTFILE3");
    TempFolder root;
    Game game{TempFolder(), root / "AoK"};
    CreateDirectoryA(game.folder.c_str(), nullptr);
    WriteBytes(game.Exe(), v20);
    game.Store();
    std::mt19937 random(2001);
    std::uniform_int_distribution<DWORD> delay(0, 40);
    const char* buttons[] = {"Version 2.0B", "Version 2.0", "Version 2.0A"};
    const int kills = 100;
    int lost = 0;
    for (int i = 0; i < kills; ++i) {
        ProgramUnderTest app(game.program.Path(), game.program.Path());
        ASSERT_TRUE(app.MainWindow());
        app.Click(app.Control("Button", buttons[i % 3]));
        Sleep(delay(random));
        TerminateProcess(app.Process(), 9);
        WaitForSingleObject(app.Process(), INFINITE);
        const std::string exe = ReadBytes(game.Exe());
        const std::string dll = ReadBytes(game.folder + "\\age.dll");
        const std::string marker = ReadBytes(game.folder + "\\on.ini");
        const bool isWhole = (exe == v20 || exe == v20a) && (dll == "<missing>" || dll == addon) &&
                             (marker == "<missing>" || marker == "onon");
        if (!isWhole) {
            ++lost;
            ADD_FAILURE() << "kill " << i << ": executable " << exe.size() << " bytes, age.dll " << dll.size()
                          << ", on.ini " << marker.size();
        }
    }
    std::printf("kill sweep: %d kills, %d left a damaged game file\n", kills, lost);
}

TEST(SettingsSweep, BadStoredSettingsNeverCrashOrHang)
{
    TempFolder root;
    const std::string annoFolder = root / "A\xf1o";  // a Windows-1252 name
    CreateDirectoryA(annoFolder.c_str(), nullptr);
    WriteBytes(root / "file.txt", "not a folder");
    const std::string sized = root.Path() + "\\";
    auto pathOfLength = [&](size_t length) {  // a stored folder whose Empires2.exe path has this length
        std::string path = sized;
        while (path.size() + 1 + std::string("Empires2.exe").size() < length)
            path += 'x';
        return path + "\\";
    };
    struct Case { const char* name; std::string ini; };
    std::string garbage;
    std::mt19937 random(1252);
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>(random() & 0xFF);
    const std::string utf16 = std::string("\xFF\xFE[\0R\0u\0t\0a\0]\0\r\0\n\0P\0a\0t\0h\0=\0C\0:\0\\\0\r\0\n\0", 32);
    const Case cases[] = {
        {"binary garbage", garbage},
        {"a 1 MB line", "[Ruta]\r\nPath=" + std::string(1 << 20, 'a') + "\r\n"},
        {"no line end", "[Ruta]\r\nPath=" + annoFolder + "\\"},
        {"UTF-16 with byte-order mark", utf16},
        {"section twice", "[Ruta]\r\nPath=" + annoFolder + "\\\r\n[Ruta]\r\nPath=Q:\\other\\\r\n"},
        {"key twice", "[Ruta]\r\nPath=" + annoFolder + "\\\r\nPath=Q:\\other\\\r\n"},
        {"empty value", "[Ruta]\r\nPath=\r\n"},
        {"only quotes", "[Ruta]\r\nPath=\"\"\r\n"},
        {"a path to a file", "[Ruta]\r\nPath=" + root / "file.txt" + "\\\r\n"},
        {"a drive that does not exist", "[Ruta]\r\nPath=Q:\\AoK\\\r\n"},
        {"a UNC path", "[Ruta]\r\nPath=\\\\nohost.invalid\\share\\AoK\\\r\n"},
        {"a Windows-1252 name", "[Ruta]\r\nPath=" + annoFolder + "\\\r\n"},
        {"259 characters", "[Ruta]\r\nPath=" + pathOfLength(259) + "\r\n"},
        {"260 characters", "[Ruta]\r\nPath=" + pathOfLength(260) + "\r\n"},
        {"261 characters", "[Ruta]\r\nPath=" + pathOfLength(261) + "\r\n"},
    };
    int worked = 0, refused = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder program;
        WriteBytes(program / "aok.ini", c.ini);
        char expected[2048] = {};
        GetPrivateProfileStringA("Ruta", "Path", "", expected, sizeof expected, (program / "aok.ini").c_str());

        ProgramUnderTest app(program.Path(), program.Path());
        ASSERT_TRUE(app.MainWindow());
        EXPECT_EQ(ProgramUnderTest::TextOf(app.PathBox()), expected);
        app.Click(app.Control("Button", "Version 2.0A"));
        const BoxContent box = app.AnswerBox();
        EXPECT_EQ(box.caption, "Trobelin");
        if (box.text == "Cambiado a Empires 2.0A!") {
            ++worked;
            // A relative stored folder ("", "C:") resolves against the program's current folder.
            std::string folder = expected;
            const bool isAbsolute = folder.rfind("\\", 0) == 0 || (folder.size() > 2 && folder[1] == ':' && folder[2] == '\\');
            if (!isAbsolute)
                folder = program.Path() + "\\" + folder.substr(folder.size() >= 2 && folder[1] == ':' ? 2 : 0);
            EXPECT_TRUE(HoldsBytes(folder + "Empires2.exe", ProgramEntry("TESTFILE2")));
        } else {
            ++refused;
            EXPECT_TRUE(box.hasIcon) << box.text;
            EXPECT_EQ(box.text.rfind("Cannot create file \"", 0), 0u) << box.text;
        }
        EXPECT_EQ(app.Close(), 0u);
    }
    std::printf("settings sweep: %zu cases, %d switched, %d refused with the error box\n", std::size(cases), worked,
                refused);
}
