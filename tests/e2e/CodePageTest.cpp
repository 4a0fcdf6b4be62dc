// The real program under an ANSI code page that is not Windows-1252: its entries (e2e.cp1251.*)
// run the driver and the program in a Russian locale, where Wine's ANSI code page is 1251, as
// on a Russian Windows. Every text is read back through the W functions and compared with
// the Unicode text the player should read; a folder the code page cannot spell is refused.
#include "Driver.h"

#include "Files.h"
#include "TempFolder.h"

#include "win32/WideText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "Игры", Russian for "games": a folder name code page 1251 spells and 1252 does not.
constexpr wchar_t kGamesFolder[] = L"\u0418\u0433\u0440\u044b";

// Waits for the program's message box, reads its text and presses its first button.
std::wstring AnswerBoxWide(const ProgramUnderTest& app)
{
    const HWND box = app.WaitForBox();
    if (!box) {
        ADD_FAILURE() << "no message box appeared";
        return {};
    }
    const std::wstring text = ProgramUnderTest::WideTextOf(GetDlgItem(box, 0xFFFF));
    ProgramUnderTest::PressButton(box, GetDlgItem(box, IDOK) ? IDOK : IDYES);
    if (!WaitFor([&] { return !IsWindow(box); }, 10000))
        ADD_FAILURE() << "the message box did not close";
    return text;
}

// A console of the driver's own, which a program started meanwhile borrows.
class BorrowedConsole {
public:
    BorrowedConsole()
    {
        FreeConsole();
        m_isMade = AllocConsole() != FALSE;
    }
    BorrowedConsole(const BorrowedConsole&) = delete;
    BorrowedConsole& operator=(const BorrowedConsole&) = delete;
    ~BorrowedConsole() { FreeConsole(); }
    bool IsMade() const { return m_isMade; }

    // A line, as the console shows it.
    std::wstring Line(SHORT row) const
    {
        const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, 0, nullptr);
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(screen, &info);
        std::wstring line(static_cast<size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, line.data(), info.dwSize.X, COORD{0, row}, &read);
        CloseHandle(screen);
        line.resize(read);
        line.erase(line.find_last_not_of(L" \0", std::wstring::npos, 2) + 1);
        return line;
    }

private:
    bool m_isMade = false;
};

// A program folder whose aok.ini names a game folder called kGamesFolder.
class CodePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(GetACP(), 1251u) << "not in the Russian locale; scripts/install-deps generates ru_RU.UTF-8";
        m_game = m_root / *AnsiFromWide(kGamesFolder);
        m_wideGame = WideFromAnsi(m_root.Path()) + L"\\" + kGamesFolder;
        ASSERT_TRUE(CreateDirectoryW(m_wideGame.c_str(), nullptr));
        WriteBytes(m_game + "\\Empires2.exe", "old game");
        WriteBytes(m_program / "aok.ini", SettingsNaming(m_game));
    }
    TempFolder m_program;
    TempFolder m_root;
    std::string m_game;        // in code page 1251
    std::wstring m_wideGame;   // the same, as the player reads it
};

}  // namespace

TEST_F(CodePageTest, EveryTextReadsAsWrittenWhateverTheCodePage)
{
    ProgramUnderTest app(m_program.Path(), m_program.Path());
    ASSERT_TRUE(app.MainWindow());
    EXPECT_EQ(ProgramUnderTest::WideTextOf(app.MainWindow()), L"Trobelin");
    EXPECT_EQ(ProgramUnderTest::WideTextOf(app.Control(kVersion20AButtonId)), L"Version 2.0A");
    EXPECT_EQ(ProgramUnderTest::WideTextOf(app.Control(kChooseFolderButtonId)), L"Cambiar");
    // The stored folder, in 1251, shown whole.
    EXPECT_EQ(ProgramUnderTest::WideTextOf(app.PathBox()), m_wideGame + L"\\");

    app.Click(app.Control(kVersion20ButtonId));
    EXPECT_EQ(AnswerBoxWide(app), L"Cambiado a Empires 2.0!");
    const std::wstring installed = L"Versi\u00f3n instalada: 2.0";
    std::wstring label;
    WaitFor([&] { return (label = ProgramUnderTest::WideTextOf(app.InstalledVersionLabel())) == installed; }, 10000);
    EXPECT_EQ(label, installed);

    // A box whose sentence holds a path: the program's words and the path each read right.
    ASSERT_TRUE(CreateDirectoryW((m_wideGame + L"\\Empires2.ex!").c_str(), nullptr));
    app.Click(app.Control(kVersion20AButtonId));
    EXPECT_EQ(AnswerBoxWide(app),
              L"Ya hay un archivo \"" + m_wideGame +
                  L"\\Empires2.ex!\" que no es de Trobelin. El cambio necesita ese nombre para guardar el archivo "
                  L"del juego mientras lo sustituye: mu\u00e9velo a otra carpeta o b\u00f3rralo y prueba de nuevo.");
    RemoveDirectoryW((m_wideGame + L"\\Empires2.ex!").c_str());

    RECT rect{};
    GetWindowRect(app.Control(kProgramVersionLabelId), &rect);
    SetCursorPos(rect.left + 3, rect.top + 3);
    SetCursorPos(rect.left + 5, rect.top + 5);
    const HWND hint = app.WaitForHint(2500);
    EXPECT_EQ(hint ? ProgramUnderTest::WideTextOf(hint) : L"(no hint)", L"Versi\u00f3n 1.1 22-12-04");
    EXPECT_EQ(app.Close(), 0u);
}

TEST_F(CodePageTest, TheConsoleLinesReadAsWritten)
{
    BorrowedConsole console;
    ASSERT_TRUE(console.IsMade()) << "no console for the program to borrow";
    for (const char* arguments : {"/version:2.0", "/status"}) {
        ProgramUnderTest app(m_program.Path(), m_program.Path(), StartOptions{arguments, false, false});
        EXPECT_EQ(app.WaitForExitWatchingWindows().exitCode, 0u) << arguments;
    }
    EXPECT_EQ(console.Line(0), L"Cambiado a Empires 2.0!");
    EXPECT_EQ(console.Line(1), L"Versi\u00f3n instalada: 2.0");
}

// A folder given whose name code page 1251 cannot spell is refused, and nothing anywhere is
// written: not the folder, not a folder the name would turn into by best fit, not aok.ini.
TEST_F(CodePageTest, AFolderTheCodePageCannotSpellIsRefused)
{
    // The folder, and a game folder a best fit of its name would name instead.
    struct Case { const wchar_t* name; const wchar_t* lookAlike; };
    const Case cases[] = {
        {L"\u03a9 AoK", nullptr},                 // Greek
        {L"\uff21oK", L"AoK"},                    // a fullwidth A
        {L"Juegos\uff3cAoK", L"Juegos\\AoK"},    // a fullwidth backslash
    };
    const std::string settings = ReadBytes(m_program / "aok.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(AnsiFromWideMarked(c.name));
        TempFolder root;
        const std::wstring wideRoot = WideFromAnsi(root.Path()) + L"\\";
        for (const wchar_t* name : {c.name, c.lookAlike}) {
            if (!name)
                continue;
            const std::wstring folder = wideRoot + name;
            CreateDirectoryW(folder.substr(0, folder.rfind(L'\\')).c_str(), nullptr);
            ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
            const HANDLE file = CreateFileW((wideRoot + name + L"\\Empires2.exe").c_str(), GENERIC_WRITE, 0, nullptr,
                                            CREATE_NEW, 0, nullptr);
            DWORD written = 0;
            WriteFile(file, "old game", 8, &written, nullptr);
            CloseHandle(file);
        }
        StartOptions options;
        options.wideArguments = L"/version:2.0B /folder:\"" + wideRoot + c.name + L"\"";
        options.waitsForWindow = false;
        options.hasNoStandardHandles = true;  // no console: the refusal shows in the error box
        ProgramUnderTest app(m_program.Path(), m_program.Path(), options);
        EXPECT_EQ(AnswerBoxWide(app), WideFromWindows1252(kFolderNameNotAnsiText) + L".");
        EXPECT_EQ(app.WaitForExit(), 1u);
        EXPECT_EQ(ReadBytes(m_program / "aok.ini"), settings);
        EXPECT_EQ(ReadBytes(m_game + "\\Empires2.exe"), "old game");
        // Each folder holds its one file as it was.
        for (const wchar_t* name : {c.name, c.lookAlike}) {
            if (!name)
                continue;
            WIN32_FIND_DATAW found{};
            const HANDLE search = FindFirstFileW((wideRoot + name + L"\\*").c_str(), &found);
            std::wstring names;
            if (search != INVALID_HANDLE_VALUE) {
                do {
                    if (found.cFileName[0] != L'.')
                        names += std::wstring(found.cFileName) + L" " + std::to_wstring(found.nFileSizeLow) + L";";
                } while (FindNextFileW(search, &found));
                FindClose(search);
            }
            EXPECT_EQ(names, L"Empires2.exe 8;") << AnsiFromWideMarked(names);
        }
    }
}
