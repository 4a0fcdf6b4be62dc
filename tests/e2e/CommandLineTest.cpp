// The real program started with arguments: it switches without its window and reports to
// the console it was started from, or in a box when there is none.
#include "Driver.h"

#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include "core/Errors.h"

namespace {

// A fresh console of the driver's own while it lives; the program started meanwhile borrows
// it. The driver runs without one, so its own output is not affected.
class OwnConsole {
public:
    OwnConsole()
    {
        FreeConsole();
        m_isMade = AllocConsole() != FALSE;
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

constexpr char kUsage[] = "Uso: Trobelin.exe (/version:2.0|2.0A|2.0B | /status) [/folder:\"carpeta\"]";
constexpr char kNoGame[] = "El directorio seleccionado no contiene Age of Empires, seleccione otro";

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

// What the program writes to a file or pipe the driver hands it as its standard output.
struct Captured {
    DWORD exitCode = STILL_ACTIVE;
    std::string bytes;
    bool hasWindowOrBox = false;
};

Captured RunWithOutput(const std::string& programFolder, const std::string& arguments, bool isPipe)
{
    Captured captured;
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE reader = nullptr, writer = nullptr;
    const std::string file = programFolder + "\\salida.txt";
    if (isPipe) {
        if (!CreatePipe(&reader, &writer, &inheritable, 0))
            return captured;
        SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
    } else {
        writer = CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS, 0, nullptr);
    }
    {
        ProgramUnderTest app(programFolder, programFolder, StartOptions{arguments, false, false, writer});
        CloseHandle(writer);  // the program holds its own copy; the pipe ends with it
        captured.exitCode = app.WaitForExit();
        captured.hasWindowOrBox = app.MainWindow() || !app.HasNoBox(0);
    }
    if (isPipe) {
        char buffer[1024];
        DWORD read = 0;
        while (ReadFile(reader, buffer, sizeof buffer, &read, nullptr) && read > 0)
            captured.bytes.append(buffer, read);
        CloseHandle(reader);
    } else {
        captured.bytes = ReadBytes(file);
        DeleteFileA(file.c_str());
    }
    return captured;
}

// A program folder whose aok.ini names one game folder; the command line may name another.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_ini = "[Ruta]\r\nPath=" + m_stored.Path() + "\\\r\n";
        WriteBytes(m_program / "aok.ini", m_ini);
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
    struct Case {
        std::string arguments;
        DWORD exitCode;
        std::string line;
        std::string folder;  // where the game executable must now be; empty: nothing written
        const char* exe;
    };
    const Case cases[] = {
        {"/version:2.0B /folder:\"" + m_named.Path() + "\"", 0, "Cambiado a Empires 2.0B!", m_named.Path(), "TESTFILE2"},
        {"/version:2.0", 0, "Cambiado a Empires 2.0!", m_stored.Path(), "TESTFILE"},  // aok.ini's folder
        {"/VERSION:2.0a /folder:" + m_named.Path() + "\\", 0, "Cambiado a Empires 2.0A!", m_named.Path(), "TESTFILE2"},
        {"/version:2.0A /folder:\"" + missing + "\"", 1,
         ErrorShown(EFCreateError(missing + "\\Empires2.exe", ERROR_PATH_NOT_FOUND)), "", nullptr},
        {"/version:2.1", 2, kUsage, "", nullptr},
        {"/folder:\"" + m_named.Path() + "\"", 2, kUsage, "", nullptr},
        {"/version:2.0 /carpeta:x", 2, kUsage, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        DeleteFileA((m_named / "Empires2.exe").c_str());
        DeleteFileA((m_stored / "Empires2.exe").c_str());
        OwnConsole console;
        if (!console.IsMade()) {
            ADD_FAILURE() << "no console for the program to borrow";
            continue;
        }
        ProgramUnderTest app(m_program.Path(), m_program.Path(), StartOptions{c.arguments, false, false});
        EXPECT_EQ(app.WaitForExit(), c.exitCode);
        EXPECT_EQ(console.Text(), c.line + "\n");
        EXPECT_FALSE(app.MainWindow());
        EXPECT_TRUE(app.HasNoBox(0));
        if (c.exe) {
            EXPECT_TRUE(HoldsBytes(c.folder + "\\Empires2.exe", ProgramEntry(c.exe)));
        } else {
            EXPECT_FALSE(Exists(m_named / "Empires2.exe"));
            EXPECT_FALSE(Exists(m_stored / "Empires2.exe"));
        }
    }
    EXPECT_EQ(Exists(m_named / "on.ini"), false);  // 2.0A after 2.0B took the marker away
    EXPECT_EQ(ReadBytes(m_program / "aok.ini"), m_ini);  // a named folder is not stored
}

TEST_F(CommandLineTest, WithoutAConsoleTheUsualBoxShowsTheLine)
{
    FreeConsole();  // the driver normally has none; make sure
    struct Case { std::string arguments; DWORD exitCode; std::string text; bool hasIcon; };
    const Case cases[] = {
        {"/version:2.0B", 0, "Cambiado a Empires 2.0B!", false},
        {"/version:2.0 /folder:\"" + (m_named / "gone") + "\"", 1,
         ErrorShown(EFCreateError(m_named / "gone\\Empires2.exe", ERROR_PATH_NOT_FOUND)), true},
        {"/version", 2, kUsage, false},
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
// someone put in that file's place in the player's temporary folder.
TEST_F(CommandLineTest, ResultGoesOnlyIntoTheEmptyTemporaryFileItWasMadeFor)
{
    const std::string victim = m_named / "victim.txt";
    WriteBytes(victim, "a file the player's programs could not write");
    struct Case { const char* name; std::string fileName; std::string before; bool isLinkToVictim; bool isWritten; };
    const Case cases[] = {
        {"the empty temporary file", "tro1A2B.tmp", "", false, true},
        {"a temporary name that already holds something", "tro1A2C.tmp", "keep me", false, false},
        {"another name of a file elsewhere", "tro1A2D.tmp", "", true, false},
        {"a name that is not a temporary file's", "aok-result.txt", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string result = m_named / c.fileName;
        if (c.isLinkToVictim)
            EXPECT_TRUE(CreateHardLinkA(result.c_str(), victim.c_str(), nullptr));
        else
            WriteBytes(result, c.before);
        const std::string arguments = "/version:2.0 /folder:\"" + m_stored.Path() + "\" /result:\"" + result + "\"";
        ProgramUnderTest app(m_program.Path(), m_program.Path(), StartOptions{arguments, false, false});
        EXPECT_EQ(app.WaitForExit(), 0u);
        if (c.isWritten)
            EXPECT_EQ(ReadBytes(result), "Cambiado a Empires 2.0!");
        else if (c.isLinkToVictim)
            EXPECT_EQ(ReadBytes(victim), "a file the player's programs could not write");
        else
            EXPECT_EQ(ReadBytes(result), c.before);
        DeleteFileA(result.c_str());
    }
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
    struct Case { std::string arguments; bool isPipe; DWORD exitCode; std::string line; };
    const Case cases[] = {
        {"/status", false, 0, "Versi\xf3n instalada: 2.0B"},  // the folder in aok.ini
        {"/status", true, 0, "Versi\xf3n instalada: 2.0B"},
        {"/status /folder:\"" + m_named.Path() + "\"", false, 1, "Versi\xf3n instalada: desconocida"},
        {"/status /folder:\"" + empty + "\"", true, 1, kNoGame},
        {"/status /version:2.0", false, 2, kUsage},
        {"/version:2.0A", true, 0, "Cambiado a Empires 2.0A!"},
        {"/STATUS", false, 0, "Versi\xf3n instalada: 2.0A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments + (c.isPipe ? " | pipe" : " > file"));
        const Captured captured = RunWithOutput(m_program.Path(), c.arguments, c.isPipe);
        EXPECT_EQ(captured.exitCode, c.exitCode);
        EXPECT_EQ(captured.bytes, InOemCodePage(c.line + "\r\n"));
        EXPECT_FALSE(captured.hasWindowOrBox);
    }
    EXPECT_FALSE(Exists(m_stored / "on.ini"));
    EXPECT_EQ(ReadBytes(m_program / "aok.ini"), m_ini);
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

// A file dropped on the program's icon, or a shortcut with a stray word, opens the window.
TEST_F(CommandLineTest, ADroppedFileOpensTheWindow)
{
    const std::string dropped = "\"" + (m_named / "partida guardada.gam") + "\"";
    ProgramUnderTest app(m_program.Path(), m_program.Path(), StartOptions{dropped});
    ASSERT_TRUE(app.MainWindow());
    EXPECT_TRUE(app.HasNoBox(1000));
    EXPECT_EQ(ProgramUnderTest::TextOf(app.PathBox()), m_stored.Path() + "\\");
    EXPECT_EQ(app.Close(), 0u);
}
