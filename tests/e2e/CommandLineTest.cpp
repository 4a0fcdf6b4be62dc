// The real program started with arguments: it switches without its window and reports to
// the console it was started from, or in a box when there is none.
#include "Driver.h"

#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "core/Errors.h"
#include "win32/LinkGuard.h"

namespace {

// A fresh console of the driver's own while it lives; the program started meanwhile borrows
// it. The driver runs without one, so its own output is not affected.
class OwnConsole {
public:
    OwnConsole()
    {
        // Wine makes a console by starting conhost.exe, which has now and then failed on a
        // busy machine; no test is about that, so it is tried again, each failure printed.
        for (int attempt = 1; attempt <= 3 && !m_isMade; ++attempt) {
            FreeConsole();
            m_isMade = AllocConsole() != FALSE;
            if (!m_isMade) {
                std::fprintf(stderr, "cannot make a console (attempt %d, error %lu)\n", attempt, GetLastError());
                Sleep(500);
            }
        }
        // Wide enough that no message wraps onto a second row.
        const HANDLE screen = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, 0, nullptr);
        SetConsoleScreenBufferSize(screen, COORD{500, 100});
        CloseHandle(screen);
    }
    OwnConsole(const OwnConsole&) = delete;
    OwnConsole& operator=(const OwnConsole&) = delete;
    ~OwnConsole() { FreeConsole(); }
    bool IsMade() const { return m_isMade; }

    // The screen's lines up to the cursor, trailing blanks cut, in Windows-1252.
    std::string Text() const
    {
        const HANDLE screen = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, 0, nullptr);
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(screen, &info);
        std::string text;
        for (SHORT row = 0; row <= info.dwCursorPosition.Y && row < info.dwSize.Y; ++row) {
            std::wstring line(static_cast<size_t>(info.dwSize.X), L' ');
            DWORD read = 0;
            ReadConsoleOutputCharacterW(screen, line.data(), info.dwSize.X, COORD{0, row}, &read);
            line.resize(line.find_last_not_of(L" \0", std::wstring::npos, 2) + 1);
            char bytes[1024] = {};
            const int length = WideCharToMultiByte(1252, 0, line.c_str(), static_cast<int>(line.size()), bytes,
                                                   sizeof bytes, nullptr, nullptr);
            if (length > 0)
                text.append(bytes, static_cast<size_t>(length)).append("\n");
        }
        CloseHandle(screen);
        return text;
    }

private:
    bool m_isMade = false;
};

// A text of the program's as the console shows it: each of its lines on a row of its own.
std::string AsConsoleRows(const std::string& text)
{
    std::string rows = text;
    for (size_t at = 0; (at = rows.find('\r', at)) != std::string::npos;)
        rows.replace(at, rows.compare(at, 2, "\r\n") == 0 ? 2 : 1, "\n");
    return rows;
}

// The usage line after the word not understood, as the console shows it.
std::string Usage(const std::string& word)
{
    return AsConsoleRows(AnsiFromWideMarked(UsageText(word)));
}

// Console rows as a file holds them: each ends with CR LF.
std::string InFile(const std::string& rows)
{
    std::string bytes;
    for (const char c : rows + "\n")
        bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return bytes;
}

// What the command line says where no game is.
std::string NoGameLine()
{
    return ErrorShown(ENoGame(), FailureReader::CommandLine);
}

// A line of the program (Windows-1252) as a console program writes it into a file: in the
// console's code page, which is the OEM one where no console says otherwise.
std::string InOemCodePage(const std::string& text)
{
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<size_t>(
        MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), wide.data(), static_cast<int>(wide.size()))));
    std::string bytes(wide.size() * 2, '\0');
    bytes.resize(static_cast<size_t>(WideCharToMultiByte(GetOEMCP(), 0, wide.data(), static_cast<int>(wide.size()),
                                                         bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
}

// What the program writes to a file, pipe or NUL the driver hands it as its standard output.
struct Captured {
    DWORD exitCode = STILL_ACTIVE;
    std::string bytes;
    std::string windowShown;  // "" when it showed none
};

enum class Output { File, Pipe, Nul };

Captured RunWithOutput(const std::string& programFolder, const std::string& arguments, Output output)
{
    Captured captured;
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE reader = nullptr, writer = nullptr;
    const std::string file = programFolder + "\\salida.txt";
    const bool isPipe = output == Output::Pipe;
    if (isPipe) {
        if (!CreatePipe(&reader, &writer, &inheritable, 0))
            return captured;
        SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
    } else {
        writer = CreateFileA(output == Output::Nul ? "NUL" : file.c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                             output == Output::Nul ? OPEN_EXISTING : CREATE_ALWAYS, 0, nullptr);
    }
    {
        ProgramUnderTest app(programFolder, programFolder, StartOptions{arguments, false, false, writer});
        CloseHandle(writer);  // the program holds its own copy; the pipe ends with it
        const WatchedExit ending = app.WaitForExitWatchingWindows(90000);  // a wait for another copy: 30 s
        captured.exitCode = ending.exitCode;
        captured.windowShown = ending.windowShown;
    }
    if (isPipe) {
        char buffer[1024];
        DWORD read = 0;
        while (ReadFile(reader, buffer, sizeof buffer, &read, nullptr) && read > 0)
            captured.bytes.append(buffer, read);
        CloseHandle(reader);
    } else if (output == Output::File) {
        captured.bytes = ReadBytes(file);
        DeleteFileA(file.c_str());
    }
    return captured;
}

// A program folder whose aok.ini names one game folder; the command line may name another.
// Both hold a game.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_ini = SettingsNaming(m_stored.Path());
        WriteBytes(m_program / "aok.ini", m_ini);
        WriteBytes(m_stored / "Empires2.exe", "old game");
        WriteBytes(m_named / "Empires2.exe", "old game");
    }
    TempFolder m_program;
    TempFolder m_stored;
    TempFolder m_named;
    std::string m_ini;
};

}  // namespace

TEST_F(CommandLineTest, SwitchesWithoutTheWindowAndWritesOneLineToTheConsole)
{
    const std::string missing = m_named / "gone";
    // A mistyped folder, one above the game's: it must get no game files and keep its on.ini.
    const std::string noGame = m_named / "Juegos";
    CreateDirectoryA(noGame.c_str(), nullptr);
    WriteBytes(noGame + "\\on.ini", "the player's own");
    const std::string refused = NoGameLine();
    struct Case {
        std::string arguments;
        DWORD exitCode;
        std::string line;
        std::string folder;  // where the game executable must now be; empty: nothing written
        const char* exe;
    };
    const Case cases[] = {
        {"/version:2.0B /folder:\"" + m_named.Path() + "\"", 0, "Cambiado a Empires 2.0B!", m_named.Path(), "TESTFILE2"},
        {"-version:2.0B --folder:\"" + m_named.Path() + "\"", 0, "Cambiado a Empires 2.0B!", m_named.Path(), "TESTFILE2"},
        {"/version:2.0", 0, "Cambiado a Empires 2.0!", m_stored.Path(), "TESTFILE"},  // aok.ini's folder
        {"/VERSION:2.0a /folder:" + m_named.Path() + "\\", 0, "Cambiado a Empires 2.0A!", m_named.Path(), "TESTFILE2"},
        {"/version:2.0A /folder:\"" + missing + "\"", 4, refused, "", nullptr},
        {"/version:2.0 /folder:\"" + noGame + "\"", 4, refused, "", nullptr},
        // The word not understood, as typed, and where the help is.
        {"version:2.0B", 2, Usage("version:2.0B"), "", nullptr},  // a word alone that names no file
        {"/version:2.1", 2, Usage("/version:2.1"), "", nullptr},
        {"/folder:\"" + m_named.Path() + "\"", 2, Usage(""), "", nullptr},
        {"/version:2.0 --carpeta:x", 2, Usage("--carpeta:x"), "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        WriteBytes(m_named / "Empires2.exe", "old game");
        WriteBytes(m_stored / "Empires2.exe", "old game");
        OwnConsole console;
        if (!console.IsMade()) {
            ADD_FAILURE() << "no console for the program to borrow";
            continue;
        }
        ProgramUnderTest app(m_program.Path(), m_program.Path(), StartOptions{c.arguments, false, false});
        const WatchedExit ending = app.WaitForExitWatchingWindows();
        EXPECT_EQ(ending.exitCode, c.exitCode);
        EXPECT_EQ(ending.windowShown, "");
        EXPECT_EQ(console.Text(), c.line + "\n");
        if (c.exe) {
            EXPECT_TRUE(HoldsBytes(c.folder + "\\Empires2.exe", ProgramEntry(c.exe)));
        } else {
            EXPECT_EQ(ReadBytes(m_named / "Empires2.exe"), "old game");
            EXPECT_EQ(ReadBytes(m_stored / "Empires2.exe"), "old game");
        }
    }
    EXPECT_EQ(Exists(m_named / "on.ini"), false);  // 2.0A after 2.0B took the marker away
    EXPECT_TRUE(FolderHolds(noGame, {{"on.ini", "the player's own"}}));
    EXPECT_EQ(ReadBytes(m_program / "aok.ini"), m_ini);  // a named folder is not stored
}

// /? answers with the help and 0, whichever way a script writes it; a game that holds its
// executable ends a switch with its own code, which tells a script to have the game closed,
// and a line that says so.
TEST_F(CommandLineTest, HelpAndTheGameRunningAnswerAsScriptsNeed)
{
    // As the console reads back: one row a line, the empty ones left out.
    std::string help = kHelpText;
    for (size_t crlf; (crlf = help.find("\r\n")) != std::string::npos;)
        help.replace(crlf, 2, "\n");
    for (size_t blank; (blank = help.find("\n\n")) != std::string::npos;)
        help.erase(blank, 1);
    for (const char* arguments : {"/?", "-?", "--help"}) {
        SCOPED_TRACE(arguments);
        OwnConsole console;
        ASSERT_TRUE(console.IsMade());
        ProgramUnderTest app(m_program.Path(), m_program.Path(), StartOptions{arguments, false, false});
        const WatchedExit ending = app.WaitForExitWatchingWindows();
        EXPECT_EQ(ending.exitCode, 0u);
        EXPECT_EQ(ending.windowShown, "");
        EXPECT_EQ(console.Text(), help + "\n");
    }

    // The running game: its executable open without sharing.
    const std::string exe = m_named / "Empires2.exe";
    const HANDLE game = CreateFileA(exe.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(game, INVALID_HANDLE_VALUE);
    OwnConsole console;
    ASSERT_TRUE(console.IsMade());
    ProgramUnderTest app(m_program.Path(), m_program.Path(),
                         StartOptions{"/version:2.0B /folder:\"" + m_named.Path() + "\"", false, false});
    const WatchedExit ending = app.WaitForExitWatchingWindows();
    CloseHandle(game);
    EXPECT_EQ(ending.exitCode, 5u);
    EXPECT_EQ(ending.windowShown, "");
    EXPECT_EQ(console.Text(), ErrorShown(EFCreateError(exe, ERROR_SHARING_VIOLATION), FailureReader::CommandLine) + "\n");
    EXPECT_EQ(ReadBytes(exe), "old game");
}

// With no folder given, the stored one must hold the game too: a batch file run as
// administrator starts in the system's own folder, which must get no game files.
TEST_F(CommandLineTest, WithNoGameStoredNothingIsWrittenWhereTheProgramRuns)
{
    TempFolder current;
    const std::string refused = NoGameLine();
    struct Case { const char* name; std::string ini; };
    const Case cases[] = {
        {"no aok.ini", ""},
        {"aok.ini naming a folder without the game", SettingsNaming(current.Path())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA((m_program / "aok.ini").c_str());
        if (!c.ini.empty())
            WriteBytes(m_program / "aok.ini", c.ini);
        for (const char* arguments : {"/version:2.0B", "/restore"}) {
            SCOPED_TRACE(arguments);
            OwnConsole console;
            ASSERT_TRUE(console.IsMade());
            ProgramUnderTest app(m_program.Path(), current.Path(), StartOptions{arguments, false, false});
            EXPECT_EQ(app.WaitForExit(), 4u);
            EXPECT_EQ(console.Text(), refused + "\n");
            EXPECT_TRUE(FolderHolds(current.Path(), {}));
        }
    }
}

// /restore puts back the newest kept copy of each game file, with the same folder rules and
// the same one line as a switch; nothing to restore is exit code 1 with its own line.
TEST_F(CommandLineTest, RestorePutsBackTheKeptFilesAndSaysWhich)
{
    WriteBytes(m_stored / "Empires2.exe.bak", "the player's own patch");
    const std::string missing = m_named / "gone";
    struct Case {
        std::string arguments;
        DWORD exitCode;
        std::string line;
        std::map<std::string, std::string> stored;  // the stored game folder afterwards
    };
    const std::map<std::string, std::string> untouched = {{"Empires2.exe", "old game"},
                                                          {"Empires2.exe.bak", "the player's own patch"}};
    const Case cases[] = {
        {"/restore /folder:\"" + m_named.Path() + "\"", 1, kNothingToRestoreText, untouched},
        {"/restore /folder:\"" + missing + "\"", 4, NoGameLine(), untouched},
        {"/restore /version:2.0", 2, Usage(""), untouched},
        // aok.ini's folder; the file in place is no program's file and has no copy: it is kept.
        {"/RESTORE", 0, "Restaurados: Empires2.exe",
         {{"Empires2.exe", "the player's own patch"}, {"Empires2.exe.2.bak", "old game"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        OwnConsole console;
        if (!console.IsMade()) {
            ADD_FAILURE() << "no console for the program to borrow";
            continue;
        }
        ProgramUnderTest app(m_program.Path(), m_program.Path(), StartOptions{c.arguments, false, false});
        const WatchedExit ending = app.WaitForExitWatchingWindows();
        EXPECT_EQ(ending.exitCode, c.exitCode);
        EXPECT_EQ(ending.windowShown, "");
        EXPECT_EQ(console.Text(), c.line + "\n");
        EXPECT_TRUE(FolderHolds(m_stored.Path(), c.stored));
    }
    EXPECT_TRUE(FolderHolds(m_named.Path(), {{"Empires2.exe", "old game"}}));
}

TEST_F(CommandLineTest, WithoutAConsoleTheUsualBoxShowsTheLine)
{
    FreeConsole();  // the driver normally has none; make sure
    struct Case { std::string arguments; DWORD exitCode; std::string text; bool hasIcon; };
    const Case cases[] = {
        {"/version:2.0B", 0, "Cambiado a Empires 2.0B!", false},
        {"/version:2.0 /folder:\"" + (m_named / "gone") + "\"", 4, NoGameLine(), true},
        {"/version", 2, AnsiFromWideMarked(UsageText("/version")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        StartOptions options{c.arguments, false, false};
        options.hasNoStandardHandles = true;
        ProgramUnderTest app(m_program.Path(), m_program.Path(), options);
        const BoxContent box = app.AnswerBox();
        EXPECT_EQ(box.caption, "Trobelin");
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.hasIcon, c.hasIcon);
        EXPECT_EQ(app.WaitForExit(), c.exitCode);
    }
    EXPECT_TRUE(HoldsBytes(m_stored / "Empires2.exe", ProgramEntry("TESTFILE2")));
}

// The second process of the repeat with administrator rights writes its message into the
// result file the first one made. As administrator it must not write through whatever
// someone put in that file's place in the player's temporary folder; then it ends with its
// own code, so that the first one does not take the missing result for a success.
TEST_F(CommandLineTest, ResultGoesOnlyIntoTheEmptyTemporaryFileItWasMadeFor)
{
    const std::string victim = m_named / "victim.txt";
    const std::string emptyVictim = m_named / "empty.txt";
    enum class Link { None, Hard, Unix };
    struct Case { const char* name; std::string fileName; std::string before; Link link; std::string target; bool isWritten; };
    const Case cases[] = {
        {"the empty temporary file", "tro1A2B.tmp", "", Link::None, "", true},
        {"a temporary name that already holds something", "tro1A2C.tmp", "keep me", Link::None, "", false},
        {"another name of a file elsewhere", "tro1A2D.tmp", "", Link::Hard, victim, false},
        {"another name of an empty file elsewhere", "tro1A2E.tmp", "", Link::Hard, emptyVictim, false},
        {"a link to an empty file elsewhere", "tro1A2F.tmp", "", Link::Unix, emptyVictim, false},
        {"a name that is not a temporary file's", "aok-result.txt", "", Link::None, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(victim, "a file the player's programs could not write");
        WriteBytes(emptyVictim, "");
        const std::string result = m_named / c.fileName;
        if (c.link == Link::Hard)
            EXPECT_TRUE(CreateHardLinkA(result.c_str(), c.target.c_str(), nullptr));
        else if (c.link == Link::Unix)
            EXPECT_TRUE(MakeUnixLink(result, c.target));
        else
            WriteBytes(result, c.before);
        const std::string arguments = "/version:2.0 /folder:\"" + m_stored.Path() + "\" /result:\"" + result + "\"";
        ProgramUnderTest app(m_program.Path(), m_program.Path(), StartOptions{arguments, false, false});
        EXPECT_EQ(app.WaitForExit(), c.isWritten ? 0u : 3u);
        if (c.isWritten) {
            EXPECT_EQ(ReadBytes(result), ResultFileBytes(L"Cambiado a Empires 2.0!"));
        } else if (c.link == Link::None) {
            EXPECT_EQ(ReadBytes(result), c.before);
        }
        EXPECT_EQ(ReadBytes(victim), "a file the player's programs could not write");
        EXPECT_EQ(ReadBytes(emptyVictim), "");
        DeleteFileA(result.c_str());
    }
}

// A run with administrator rights refuses a game folder that a link of the player's would
// turn into another place: a folder of its path or a game file that is a link; the repeat
// always, any other run when its token is elevated. Wine makes only Unix links (see
// MakeUnixLink), and gives every process the administrator's token without the rights:
// there a plain run switches through them, as Linux players' game folders often sit behind
// one. Nothing is opened behind a refused link, a lock file of someone else's included.
TEST_F(CommandLineTest, ElevatedRunsWriteThroughNoLink)
{
    TempFolder elsewhere;  // where the player could not write, in the real case
    const std::string realGame = elsewhere / "AoK";
    const std::string victim = elsewhere / "system.dll";
    const std::string othersLock = realGame + "\\trobelin.lck";
    const std::string linkedFolder = m_named / "Juegos";
    enum class Run { Repeat, AsAdministratorOnWindows, LimitedOnWindows, UnderWine };
    struct Case {
        const char* name;
        std::string gameFolder;  // as given with /folder
        std::string link;        // made before the run
        std::string target;
        Run run;
        std::string refusedLink;  // empty: it switches
    };
    const Case cases[] = {
        {"a folder of the path", linkedFolder + "\\AoK", linkedFolder, elsewhere.Path(), Run::Repeat, linkedFolder},
        {"the game's executable", m_stored.Path(), m_stored / "Empires2.exe", victim, Run::Repeat, m_stored / "Empires2.exe"},
        {"the add-on library", m_stored.Path(), m_stored / "age.dll", victim, Run::Repeat, m_stored / "age.dll"},
        {"the executable's .bak", m_stored.Path(), m_stored / "Empires2.exe.bak", victim, Run::Repeat,
         m_stored / "Empires2.exe.bak"},
        {"a folder of the path, plain run as administrator", linkedFolder + "\\AoK", linkedFolder, elsewhere.Path(),
         Run::AsAdministratorOnWindows, linkedFolder},
        {"the game's executable, plain run as administrator", m_stored.Path(), m_stored / "Empires2.exe", victim,
         Run::AsAdministratorOnWindows, m_stored / "Empires2.exe"},
        {"a folder of the path, plain run with a limited token", linkedFolder + "\\AoK", linkedFolder, elsewhere.Path(),
         Run::LimitedOnWindows, ""},
        {"a folder of the path, plain run under Wine", linkedFolder + "\\AoK", linkedFolder, elsewhere.Path(),
         Run::UnderWine, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateDirectoryA(realGame.c_str(), nullptr);
        WriteBytes(realGame + "\\Empires2.exe", "old game");
        WriteBytes(victim, "old game");
        WriteBytes(m_stored / "Empires2.exe", "old game");
        if (!c.refusedLink.empty())
            WriteBytes(othersLock, "someone else's");
        DeleteFileA(c.link.c_str());
        if (!MakeUnixLink(c.link, c.target)) {
            ADD_FAILURE() << "no link made at " << c.link;
            continue;
        }
        const std::string result = m_named / "tro1B2C.tmp";
        WriteBytes(result, "");
        const bool isRepeat = c.run == Run::Repeat;
        const std::string arguments =
            "/version:2.0 /folder:\"" + c.gameFolder + "\"" + (isRepeat ? " /result:\"" + result + "\"" : "");
        StartOptions options{arguments, c.run == Run::LimitedOnWindows, false};
        options.hasNoStandardHandles = true;  // a plain run then answers in its box
        options.judgesTokenAsOnWindows = c.run == Run::AsAdministratorOnWindows || c.run == Run::LimitedOnWindows;
        ProgramUnderTest app(m_program.Path(), m_program.Path(), options);
        if (c.refusedLink.empty()) {
            EXPECT_EQ(app.AnswerBox().text, "Cambiado a Empires 2.0!");  // no console: the usual box
            EXPECT_EQ(app.WaitForExit(), 0u);
            EXPECT_TRUE(HoldsBytes(realGame + "\\Empires2.exe", ProgramEntry("TESTFILE")));
        } else {
            if (!isRepeat) {
                EXPECT_EQ(app.AnswerBox().text, ErrorShown(ELinkRefused(c.refusedLink)));
            }
            EXPECT_EQ(app.WaitForExit(), 1u);
            if (isRepeat) {
                EXPECT_EQ(ReadBytes(result), ResultFileBytes(FailureText(ELinkRefused(c.refusedLink))));
            }
            EXPECT_EQ(ReadBytes(realGame + "\\Empires2.exe"), "old game");
            EXPECT_EQ(ReadBytes(othersLock), "someone else's");
            EXPECT_EQ(ReadBytes(victim), "old game");
            EXPECT_TRUE(FolderHolds(elsewhere.Path(), {{"AoK", "<folder>"}, {"system.dll", "old game"}}));
        }
        // Only the link goes, never what it leads to.
        RunLinux("Z:\\bin\\rm -f \"" + LinuxPathOf(c.link) + "\"");
        RemoveTree(realGame);
    }
}

// Another program holds the switch lock so that the repeat waits, and meanwhile puts a link
// to another folder in the place of the checked game folder. The repeat checks only once it
// has the lock, and then holds the path: the other folder is never switched.
TEST_F(CommandLineTest, ElevatedRepeatChecksWhatItSwitchesAfterWaiting)
{
    TempFolder elsewhere;  // where the player could not write, in the real case
    const std::map<std::string, std::string> other = {{"Empires2.exe", "old game"}, {"on.ini", "the other game's"}};
    for (const auto& [name, bytes] : other)
        WriteBytes(elsewhere / name, bytes);
    const std::string game = m_named / "AoK";
    CreateDirectoryA(game.c_str(), nullptr);
    WriteBytes(game + "\\Empires2.exe", "old game");
    const std::string result = m_named / "tro3C4D.tmp";
    WriteBytes(result, "");

    const HANDLE lock = CreateMutexA(nullptr, TRUE, "Local\\Trobelin.Switch");
    ASSERT_TRUE(lock);
    StartOptions options{"/version:2.0 /folder:\"" + game + "\" /result:\"" + result + "\"", false, false};
    options.hasNoStandardHandles = true;
    ProgramUnderTest app(m_program.Path(), m_program.Path(), options);
    // Its own handle to the mutex beside the test's: it has asked for its turn and waits.
    ASSERT_TRUE(WaitFor([] { return HandlesOnTheSwitchMutex() >= 2; }, 120000)) << "the repeat never asked for its turn";
    EXPECT_TRUE(MoveFileA(game.c_str(), (game + "-away").c_str()));
    EXPECT_TRUE(MakeUnixLink(game, elsewhere.Path()));
    ReleaseMutex(lock);
    CloseHandle(lock);

    EXPECT_EQ(app.WaitForExit(), 1u);
    EXPECT_EQ(ReadBytes(result), ResultFileBytes(FailureText(ELinkRefused(game))));
    EXPECT_TRUE(FolderHolds(elsewhere.Path(), other));
    RunLinux("Z:\\bin\\rm -f \"" + LinuxPathOf(game) + "\"");
}

// A game file that is another name of a file elsewhere: the repeat would write the
// administrator's bytes into that file, or clear its read-only bit. It refuses before it
// touches anything; the plain run, with the player's own rights, switches as always.
TEST_F(CommandLineTest, ElevatedRepeatChangesNoFileWithAnotherName)
{
    TempFolder elsewhere;
    const std::string systemFile = elsewhere / "system.dll";
    const std::string exe = m_stored / "Empires2.exe";
    for (const bool isElevated : {true, false}) {
        SCOPED_TRACE(isElevated ? "the repeat" : "a plain run");
        SetFileAttributesA(systemFile.c_str(), FILE_ATTRIBUTE_NORMAL);  // and so of its other name
        DeleteFileA(exe.c_str());
        WriteBytes(systemFile, "old game");
        ASSERT_TRUE(CreateHardLinkA(exe.c_str(), systemFile.c_str(), nullptr));
        SetFileAttributesA(systemFile.c_str(), FILE_ATTRIBUTE_READONLY);
        const std::string result = m_named / "tro5E6F.tmp";
        WriteBytes(result, "");
        StartOptions options{"/version:2.0B /folder:\"" + m_stored.Path() + "\"" +
                                 (isElevated ? " /result:\"" + result + "\"" : ""),
                             false, false};
        options.hasNoStandardHandles = true;
        ProgramUnderTest app(m_program.Path(), m_program.Path(), options);
        if (isElevated) {
            EXPECT_EQ(app.WaitForExit(), 1u);
            EXPECT_EQ(ReadBytes(result), ResultFileBytes(FailureText(EOtherNameRefused(exe))));
            EXPECT_TRUE(GetFileAttributesA(systemFile.c_str()) & FILE_ATTRIBUTE_READONLY);
            EXPECT_TRUE(FolderHolds(m_stored.Path(), {{"Empires2.exe", "old game"}}));
        } else {
            EXPECT_EQ(app.AnswerBox().text, "Cambiado a Empires 2.0B!");
            EXPECT_EQ(app.WaitForExit(), 0u);
        }
        EXPECT_EQ(ReadBytes(systemFile), "old game");
    }
}

// The repeat runs with an administrator's rights, perhaps as another user: the copy of
// on.ini in a VirtualStore folder is in a profile the player owns, where a link may lead
// anywhere. The repeat writes and deletes only inside the game folder. Wine gives each
// process the prefix's own folders, so the game goes under the real Program Files.
TEST_F(CommandLineTest, ElevatedRepeatLeavesEveryProfileAlone)
{
    const auto valueOf = [](const char* name) {
        char value[MAX_PATH * 2] = {};
        const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
        return std::string(value, length < sizeof value ? length : 0);
    };
    const std::string programFiles = valueOf("ProgramW6432").empty() ? valueOf("ProgramFiles") : valueOf("ProgramW6432");
    const std::string localAppData = valueOf("LOCALAPPDATA");
    ASSERT_FALSE(programFiles.empty() || localAppData.empty());
    const std::string top = programFiles + "\\trobelin-test-" + std::to_string(GetCurrentProcessId());
    const std::string game = top + "\\AoK";
    const std::string storeTop = localAppData + "\\VirtualStore" + top.substr(2);
    for (const std::string& folder : {top, game, localAppData + "\\VirtualStore",
                                      localAppData + "\\VirtualStore" + programFiles.substr(2), storeTop})
        CreateDirectoryA(folder.c_str(), nullptr);
    WriteBytes(game + "\\Empires2.exe", "old game");
    TempFolder elsewhere;
    const std::map<std::string, std::string> other = {{"on.ini", "onon"}, {"on.in~", "another file"}};
    for (const auto& [name, bytes] : other)
        WriteBytes(elsewhere / name, bytes);
    ASSERT_TRUE(MakeUnixLink(storeTop + "\\AoK", elsewhere.Path()));

    const std::string result = m_named / "tro7A8B.tmp";
    WriteBytes(result, "");
    {
        StartOptions options{"/version:2.0 /folder:\"" + game + "\" /result:\"" + result + "\"", false, false};
        options.hasNoStandardHandles = true;
        ProgramUnderTest app(m_program.Path(), m_program.Path(), options);
        EXPECT_EQ(app.WaitForExit(), 0u);
    }
    EXPECT_EQ(ReadBytes(result), ResultFileBytes(L"Cambiado a Empires 2.0!"));
    EXPECT_TRUE(HoldsBytes(game + "\\Empires2.exe", ProgramEntry("TESTFILE")));
    EXPECT_TRUE(FolderHolds(elsewhere.Path(), other));
    RunLinux("Z:\\bin\\rm -f \"" + LinuxPathOf(storeTop + "\\AoK") + "\"");
    RemoveTree(storeTop);
    RemoveTree(top);
}

// "Trobelin.exe /status > estado.txt" and "| find" in a batch file: the line goes to the file
// or pipe the program was handed, in the code page "type" shows right.
TEST_F(CommandLineTest, StatusAndSwitchesAnswerIntoARedirectedOutput)
{
    WriteBytes(m_stored / "Empires2.exe", ProgramEntry("TESTFILE2"));
    WriteBytes(m_stored / "age.dll", ProgramEntry("TESTFILE3"));
    WriteBytes(m_stored / "on.ini", ProgramEntry("TESTFILE4"));
    WriteBytes(m_named / "Empires2.exe", "a patched executable");
    const std::string empty = m_named / "vacio";
    CreateDirectoryA(empty.c_str(), nullptr);
    struct Case { std::string arguments; Output output; DWORD exitCode; std::string line; };
    const Case cases[] = {
        {"/status", Output::File, 0, "Versi\xf3n instalada: 2.0B"},  // the folder in aok.ini
        {"/status", Output::Pipe, 0, "Versi\xf3n instalada: 2.0B"},
        {"/status /folder:\"" + m_named.Path() + "\"", Output::File, 1, "Versi\xf3n instalada: desconocida"},
        {"/status /folder:\"" + empty + "\"", Output::Pipe, 4, NoGameLine()},
        {"/status /version:2.0", Output::File, 2, Usage("")},
        // Asked about one version: 0 only when that one is installed, so a batch file tests
        // one code; the line is the same.
        {"/status:2.0B", Output::File, 0, "Versi\xf3n instalada: 2.0B"},
        {"/status:2.0A", Output::Pipe, 1, "Versi\xf3n instalada: 2.0B"},
        {"/status:2.0 /folder:\"" + m_named.Path() + "\"", Output::File, 1, "Versi\xf3n instalada: desconocida"},
        {"/status:2.0B /folder:\"" + empty + "\"", Output::File, 4, NoGameLine()},
        {"/status:2.1", Output::File, 2, Usage("/status:2.1")},
        {"/version:2.0A", Output::Pipe, 0, "Cambiado a Empires 2.0A!"},
        {"/STATUS", Output::File, 0, "Versi\xf3n instalada: 2.0A"},
        {"/status:2.0a", Output::File, 0, "Versi\xf3n instalada: 2.0A"},
        {"/status:2.0B", Output::Pipe, 1, "Versi\xf3n instalada: 2.0A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments + (c.output == Output::Pipe ? " | pipe" : " > file"));
        const Captured captured = RunWithOutput(m_program.Path(), c.arguments, c.output);
        EXPECT_EQ(captured.exitCode, c.exitCode);
        EXPECT_EQ(captured.bytes, InOemCodePage(InFile(c.line)));
        EXPECT_EQ(captured.windowShown, "");
    }
    EXPECT_FALSE(Exists(m_stored / "on.ini"));
    EXPECT_EQ(ReadBytes(m_program / "aok.ini"), m_ini);
}

// A failure of two sentences, each on a line of its own in a box, reaches a console and a file
// as two lines: a bare carriage return would put the console's cursor back at the start of the
// same row, and the second sentence would cover the first. Another copy's lock, whose name is
// taken by a folder, is waited for and then named.
TEST_F(CommandLineTest, FailureOfTwoSentencesIsTwoLinesInAConsoleAndAFile)
{
    const std::string lock = m_named / "trobelin.lck";
    CreateDirectoryA(lock.c_str(), nullptr);
    const std::string arguments = "/version:2.0B /folder:\"" + m_named.Path() + "\"";
    const std::string rows = AsConsoleRows(ErrorShown(ESwitchBusy(lock), FailureReader::CommandLine));
    ASSERT_EQ(std::count(rows.begin(), rows.end(), '\n'), 1) << rows;
    {
        OwnConsole console;
        ASSERT_TRUE(console.IsMade());
        ProgramUnderTest app(m_program.Path(), m_program.Path(), StartOptions{arguments, false, false});
        const WatchedExit ending = app.WaitForExitWatchingWindows(90000);
        EXPECT_EQ(ending.exitCode, 7u);
        EXPECT_EQ(console.Text(), rows + "\n");
    }
    FreeConsole();
    const Captured captured = RunWithOutput(m_program.Path(), arguments, Output::File);
    EXPECT_EQ(captured.exitCode, 7u);
    EXPECT_EQ(captured.bytes, InOemCodePage(InFile(rows)));
    EXPECT_EQ(ReadBytes(m_named / "Empires2.exe"), "old game");
    RemoveDirectoryA(lock.c_str());
}

// A virus scanner that quarantines the new Empires2.exe the moment it is in place: the switch
// itself went through, but the command line may not say "Cambiado" without the game's
// executable. The scanner is a library of the tests, loaded into the program before its own code
// runs (probe/StartWithLibrary.cpp), since a command-line run has no window to hook.
TEST_F(CommandLineTest, ExecutableTakenAwayRightAfterTheSwitchIsAFailure)
{
    const std::string built = ProgramPath().substr(0, ProgramPath().find_last_of("\\/") + 1);
    const std::string program = m_program / "Trobelin.exe";
    ASSERT_TRUE(CopyFileA(ProgramPath().c_str(), program.c_str(), FALSE));
    const std::string file = m_program / "salida.txt";
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    const HANDLE output = CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS, 0,
                                      nullptr);
    ASSERT_NE(output, INVALID_HANDLE_VALUE);
    std::string commandLine = "\"" + built + "startwithlibrary.exe\" \"" + built + "quarantineprobe.dll\" \"" +
                              program + "\" /version:2.0B /folder:\"" + m_named.Path() + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    PROCESS_INFORMATION process{};
    const BOOL isStarted = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          m_program.Path().c_str(), &startup, &process);
    CloseHandle(output);
    ASSERT_TRUE(isStarted) << commandLine;
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
    DWORD exitCode = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(exitCode, 1u);  // 99: the scanner could not be put into the program
    EXPECT_EQ(ReadBytes(file), InOemCodePage(InFile(AsConsoleRows(kExeGoneAfterSwitchText))));
    EXPECT_FALSE(Exists(m_named / "Empires2.exe"));
    EXPECT_TRUE(HoldsBytes(m_named / "age.dll", ProgramEntry("TESTFILE3")));  // the rest of the switch stands
}

// "> NUL" in a batch file or a scheduled task: the line is thrown away, as asked. It shows
// neither in the console it was sent away from nor in a box that would wait, with nobody
// there, for a click.
TEST_F(CommandLineTest, OutputSentToNulVanishes)
{
    struct Case { bool hasConsole; std::string arguments; DWORD exitCode; };
    const Case cases[] = {
        {false, "/version:2.0A", 0},
        {true, "/status", 0},
        {true, "/status /version:2.0", 2},
        {false, "/status /folder:\"" + (m_named / "gone") + "\"", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments + (c.hasConsole ? " > NUL in a console" : " > NUL"));
        std::optional<OwnConsole> console;
        if (c.hasConsole) {
            console.emplace();
            ASSERT_TRUE(console->IsMade());
        } else {
            FreeConsole();
        }
        const Captured captured = RunWithOutput(m_program.Path(), c.arguments, Output::Nul);
        EXPECT_EQ(captured.exitCode, c.exitCode);
        EXPECT_EQ(captured.windowShown, "");
        if (console) {
            EXPECT_EQ(console->Text(), "");
        }
    }
    EXPECT_TRUE(HoldsBytes(m_stored / "Empires2.exe", ProgramEntry("TESTFILE2")));
}

// The command prompt's own redirection, and the file shown with "type" in a console.
TEST_F(CommandLineTest, StatusRedirectedByTheCommandPromptReadsRightWithType)
{
    WriteBytes(m_stored / "Empires2.exe", ProgramEntry("TESTFILE"));
    const std::string program = m_program / "Trobelin.exe";
    ASSERT_TRUE(CopyFileA(ProgramPath().c_str(), program.c_str(), FALSE));
    const std::string file = m_named / "estado.txt";
    OwnConsole console;
    ASSERT_TRUE(console.IsMade());
    const auto runCommand = [&](const std::string& command) {
        std::string commandLine = "cmd.exe /c \"" + command + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, m_program.Path().c_str(),
                            &startup, &process)) {
            ADD_FAILURE() << "cannot start " << commandLine;
            return;
        }
        WaitForSingleObject(process.hProcess, 60000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    };
    runCommand("\"" + program + "\" /status > \"" + file + "\"");
    // The prompt need not wait for a windows program; the file is complete once it ends a line.
    const std::string expected = InOemCodePage("Versi\xf3n instalada: 2.0\r\n");
    EXPECT_TRUE(WaitFor([&] { return ReadBytes(file) == expected; }, 60000)) << ReadBytes(file);
    runCommand("type \"" + file + "\"");
    EXPECT_EQ(console.Text(), "Versi\xf3n instalada: 2.0\n");
}

// A file dropped on the program's icon opens the window.
TEST_F(CommandLineTest, ADroppedFileOpensTheWindow)
{
    WriteBytes(m_named / "partida guardada.gam", "saved");
    const std::string dropped = "\"" + (m_named / "partida guardada.gam") + "\"";
    ProgramUnderTest app(m_program.Path(), m_program.Path(), StartOptions{dropped});
    ASSERT_TRUE(app.MainWindow());
    EXPECT_TRUE(app.HasNoBox(1000));
    EXPECT_EQ(ProgramUnderTest::TextOf(app.PathBox()), m_stored.Path() + "\\");
    EXPECT_EQ(app.Close(), 0u);
}
