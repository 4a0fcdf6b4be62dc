// Several copies of the real program on one game folder at once: a second window, a command
// line, another user's session. They take turns, each switch is whole, and a window that
// waits says so and keeps painting.
#include "Driver.h"

#include "Files.h"
#include "GameFolderSnapshot.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A game folder with version 2.0, stored in aok.ini beside the program.
struct SharedGame {
    TempFolder program;
    TempFolder game;
    SharedGame()
    {
        WriteBytes(game / "Empires2.exe", ProgramEntry("TESTFILE"));
        WriteBytes(program / "aok.ini", SettingsNaming(game.Path()));
    }
};

// The game folder's lock, held as a copy in another session holds it while it switches.
class OtherSessionsSwitch {
public:
    explicit OtherSessionsSwitch(const std::string& gameFolder)
        : m_file(CreateFileA((gameFolder + "\\trobelin.lck").c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                             OPEN_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr))
    {
    }
    OtherSessionsSwitch(const OtherSessionsSwitch&) = delete;
    OtherSessionsSwitch& operator=(const OtherSessionsSwitch&) = delete;
    ~OtherSessionsSwitch() { Finish(); }
    bool IsSwitching() const { return m_file != INVALID_HANDLE_VALUE; }
    void Finish()
    {
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_file;
};

// A command-line copy, from a folder of its own, that reports into a result file rather than
// a console or a box.
class CommandLineCopy {
public:
    CommandLineCopy(const SharedGame& game, const char* version)
    {
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        GetTempFileNameA(folder, "tro", 0, m_result);
        m_program = std::make_unique<ProgramUnderTest>(
            m_programFolder.Path(), m_programFolder.Path(),
            StartOptions{std::string("/version:") + version + " /folder:\"" + game.game.Path() + "\" /result:\"" +
                             m_result + "\"",
                         false, false});
    }
    CommandLineCopy(const CommandLineCopy&) = delete;
    CommandLineCopy& operator=(const CommandLineCopy&) = delete;
    ~CommandLineCopy() { DeleteFileA(m_result); }
    DWORD WaitForExit() const { return m_program->WaitForExit(120000); }
    // What the copy wrote into its result file (UTF-16), in the driver's code page.
    std::string Message() const
    {
        const std::string bytes = ReadBytes(m_result);
        return AnsiFromWideMarked(std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2));
    }

private:
    TempFolder m_programFolder;
    char m_result[MAX_PATH] = {};
    std::unique_ptr<ProgramUnderTest> m_program;
};

VersionFiles Versions()
{
    return {ProgramEntry("TESTFILE"), ProgramEntry("TESTFILE2"), ProgramEntry("TESTFILE3")};
}

}  // namespace

// Both copies are started while a third switches, so both wait for the same lock and then
// race for it: each must switch whole, one after the other.
TEST(Copies, TwoCommandLinesOnOneFolderTakeTurns)
{
    SharedGame game;
    {
        OtherSessionsSwitch other(game.game.Path());
        ASSERT_TRUE(other.IsSwitching());
        CommandLineCopy to20b(game, "2.0B");
        CommandLineCopy to20a(game, "2.0A");
        // Each holds its handle to the session's mutex while it waits: the first for the lock
        // file, the second for the mutex itself.
        EXPECT_TRUE(WaitFor([] { return HandlesOnTheSwitchMutex() == 2; }, 120000))
            << HandlesOnTheSwitchMutex() << " copies are waiting";
        other.Finish();
        EXPECT_EQ(to20b.WaitForExit(), 0u) << to20b.Message();
        EXPECT_EQ(to20a.WaitForExit(), 0u) << to20a.Message();
        EXPECT_EQ(to20b.Message(), "Cambiado a Empires 2.0B!");
        EXPECT_EQ(to20a.Message(), "Cambiado a Empires 2.0A!");
    }
    const GameFolderSnapshot now(game.game.Path());
    EXPECT_TRUE(now.IsOneWholeVersion(Versions())) << now.Names();
}

TEST(Copies, WindowWaitsForAnotherCopyShowingWhyAndKeepsPainting)
{
    SharedGame game;
    ProgramUnderTest window(game.program.Path(), game.program.Path());
    ASSERT_TRUE(window.MainWindow());
    {
        OtherSessionsSwitch other(game.game.Path());
        ASSERT_TRUE(other.IsSwitching());
        CommandLineCopy commandLine(game, "2.0");
        window.Click(window.Control(kVersion20BButtonId));
        const bool saysWhy = WaitFor([&] { return ProgramUnderTest::TextOf(window.MainWindow()).find("otra copia") !=
                                                  std::string::npos; },
                                     15000);
        EXPECT_TRUE(saysWhy) << "caption: " << ProgramUnderTest::TextOf(window.MainWindow());
        DWORD_PTR result = 0;
        EXPECT_TRUE(SendMessageTimeoutA(window.MainWindow(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result))
            << "the waiting window does not answer";
        EXPECT_FALSE(IsWindowEnabled(window.MainWindow())) << "a second click could start another switch";
        other.Finish();
        // The window's switch and the command line's both go through, one after the other.
        EXPECT_EQ(commandLine.WaitForExit(), 0u) << commandLine.Message();
        EXPECT_EQ(commandLine.Message(), "Cambiado a Empires 2.0!");
    }
    // The wait is over before the confirmation shows: no "esperando" caption behind the box.
    ASSERT_TRUE(window.WaitForBox());
    EXPECT_EQ(ProgramUnderTest::TextOf(window.MainWindow()), "Trobelin");
    EXPECT_EQ(window.AnswerBox().text, "Cambiado a Empires 2.0B!");
    EXPECT_EQ(ProgramUnderTest::TextOf(window.MainWindow()), "Trobelin");
    EXPECT_TRUE(IsWindowEnabled(window.MainWindow()));
    const GameFolderSnapshot now(game.game.Path());
    EXPECT_TRUE(now.IsOneWholeVersion(Versions())) << now.Names();
    EXPECT_EQ(window.Close(), 0u);
}
