// The full window of the real program: places, look, keyboard, hints, about box and links.
#include "Driver.h"

#include "Files.h"
#include "TempFolder.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <tlhelp32.h>

namespace {

RECT ClientRectOf(HWND control, HWND parent)
{
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

HWND FocusOf(const ProgramUnderTest& app)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(app.MainWindow(), nullptr), &info);
    return info.hwndFocus;
}

// Focus moves inside the program's own thread a moment after the driver's input.
HWND WaitForFocus(const ProgramUnderTest& app, HWND expected)
{
    const DWORD start = GetTickCount();
    while (FocusOf(app) != expected && GetTickCount() - start < 3000)
        Sleep(20);
    return FocusOf(app);
}

std::string ClassOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

void PressKey(HWND target, WPARAM key)
{
    PostMessageA(target, WM_KEYDOWN, key, 1);
    PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

void ClickAt(HWND control)
{
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// A game's executable, put in a folder before the program starts there.
struct GameExecutableIn {
    explicit GameExecutableIn(const std::string& folder) { WriteBytes(folder + "\\Empires2.exe", "old game"); }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_app.MainWindow()); }
    // A control of the window for one row of a table; a missing one fails that row only.
    HWND ControlOfRow(const char* className, const char* text) const
    {
        const HWND control = m_app.Control(className, text);
        if (!control)
            ADD_FAILURE() << "no " << className << " control \"" << (text ? text : "") << "\"";
        return control;
    }
    TempFolder m_program;
    // No folder stored: the program sits in the game's folder, which it switches.
    GameExecutableIn m_game{m_program.Path()};
    ProgramUnderTest m_app{m_program.Path(), m_program.Path()};
};

}  // namespace

TEST_F(WindowTest, ControlsSitAtTheirDesignedPlaces)
{
    const HWND form = m_app.MainWindow();
    RECT frame;
    GetWindowRect(form, &frame);
    EXPECT_EQ(frame.left, 295);
    EXPECT_EQ(frame.top, 106);
    const LONG style = GetWindowLongA(form, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);

    struct Case { const char* className; const char* text; RECT place; bool isAutoSized; };
    const Case cases[] = {
        {"Static", "www.example.org", {216, 0, 395, 30}, true},
        {"Static", "Ruta AOK", {160, 280, 218, 296}, false},
        {"Static", "Ver1.1", {560, 184, 591, 197}, false},
        {"Button", "Version 2.0A", {352, 232, 465, 265}, false},
        {"Button", "Cambiar", {528, 280, 593, 300}, false},
        {"Button", "Version 2.0B", {480, 232, 593, 265}, false},
        {"Button", "Version 2.0", {224, 232, 337, 265}, false},
        {"Edit", nullptr, {224, 280, 521, 299}, false},
        {"Static", "web ", {32, 184, 105, 214}, false},
        {"Static", "foro", {32, 224, 105, 254}, false},
        {"Static", "?", {32, 264, 105, 294}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : c.className);
        const HWND control = ControlOfRow(c.className, c.text);
        if (!control)
            continue;
        const RECT place = ClientRectOf(control, form);
        EXPECT_EQ(place.left, c.place.left);
        EXPECT_EQ(place.top, c.place.top);
        if (!c.isAutoSized) {
            EXPECT_EQ(place.right, c.place.right);
            EXPECT_EQ(place.bottom, c.place.bottom);
        }
    }
    const HWND edit = m_app.PathBox();
    EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(GetWindowLongA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);  // flat
}

TEST_F(WindowTest, KeyboardStartsOnVersion20AAndFollowsTheTabOrder)
{
    const HWND first = m_app.Control(kVersion20AButtonId);
    const MainWindowControlId order[] = {kChooseFolderButtonId, kVersion20BButtonId, kVersion20ButtonId, kPathBoxId,
                                         kVersion20AButtonId};
    EXPECT_EQ(WaitForFocus(m_app, first), first);
    for (const MainWindowControlId next : order) {
        PressKey(FocusOf(m_app), VK_TAB);
        const HWND expected = m_app.Control(next);
        EXPECT_EQ(WaitForFocus(m_app, expected), expected) << "after Tab, expected control " << next << ", got "
                                            << ClassOf(FocusOf(m_app)) << " "
                                            << ProgramUnderTest::TextOf(FocusOf(m_app));
    }
}

TEST_F(WindowTest, EnterRightAfterStartSwitchesTo20A)
{
    const HWND first = m_app.Control(kVersion20AButtonId);
    ASSERT_EQ(WaitForFocus(m_app, first), first);
    PressKey(first, VK_RETURN);
    EXPECT_EQ(m_app.AnswerBox().text, "Cambiado a Empires 2.0A!");
    EXPECT_TRUE(HoldsBytes(m_program / "Empires2.exe", ProgramEntry("TESTFILE2")));  // no folder stored
}

TEST_F(WindowTest, BoxesCloseWithEnterAndEscAndGiveTheFocusBack)
{
    // A click gives its button the focus, as a mouse click does; after the box the focus
    // must be back on that button, not lost to the window.
    const HWND button = m_app.Control(kVersion20ButtonId);
    for (WPARAM key : {VK_ESCAPE, VK_RETURN}) {
        m_app.Click(button);
        EXPECT_EQ(m_app.CloseBoxWithKey(key).text, "Cambiado a Empires 2.0!");
        EXPECT_EQ(WaitForFocus(m_app, button), button);
    }
    // The error box too: with the game gone from the folder, the switch is refused.
    DeleteFileA((m_program / "Empires2.exe").c_str());
    m_app.Click(button);
    const BoxContent refused = m_app.CloseBoxWithKey(VK_ESCAPE);
    EXPECT_EQ(refused.text, ErrorShown(ENoGame()));
    EXPECT_TRUE(refused.hasIcon);
    EXPECT_EQ(WaitForFocus(m_app, button), button);
}

TEST_F(WindowTest, AboutBoxShowsItsEightLines)
{
    ClickAt(m_app.Control(kAboutLinkId));
    const BoxContent about = m_app.AnswerBox();
    EXPECT_EQ(about.caption, "Trobelin");
    EXPECT_FALSE(about.hasIcon);
    EXPECT_EQ(about.text, "\r\r\rSi te ha gustado este programa, pasa por nuestro foro y deja un mensaje\r\r\r"
                          "Z E R U     R I\rA la vanguardia del Age of Kings desde 2001.\r");
}

TEST_F(WindowTest, HintsShowForControlsThatHaveThem)
{
    struct Case { const char* className; const char* text; const char* hint; };
    const Case cases[] = {
        {"Button", "Version 2.0A", "Click aqui para pasar a 2.0A"},
        {"Button", "Version 2.0", "Click aqui para cambiar a 2.0"},
        {"Static", "Ver1.1", "Versi\xf3n 1.1 22-12-04"},
        {"Static", "foro", "Visita el foro ZT"},
        {"Edit", nullptr, "Seleccione el archivo empires2.exe de su directorio AOK"},
        {"Button", "Cambiar", ""},
        {"Static", "Ruta AOK", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : c.className);
        const HWND control = ControlOfRow(c.className, c.text);
        if (!control)
            continue;
        RECT rect;
        GetWindowRect(control, &rect);
        SetCursorPos(rect.left + 3, rect.top + 3);
        SetCursorPos(rect.left + 5, rect.top + 5);
        EXPECT_EQ(m_app.VisibleHint(2500), c.hint);
        SetCursorPos(5, 5);  // off the window, so the next hint starts afresh
        Sleep(300);
    }
}

namespace {

// Whether a process of that file name runs in this Wine session.
bool IsProcessRunning(const wchar_t* fileName)
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return true;  // cannot tell: as if it ran, so the wait fails
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool isRunning = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !isRunning; more = Process32NextW(snapshot, &entry))
        isRunning = _wcsicmp(entry.szExeFile, fileName) == 0;
    CloseHandle(snapshot);
    return isRunning;
}

}  // namespace

TEST_F(WindowTest, LinksGoToTheShellOncePerClick)
{
    // The test prefix's http handler is our recorder, so no browser and no network.
    const std::string recorder = ProgramFolderOfThisProcessForTests() + "recorder.exe";
    DeleteFileA((recorder + ".log").c_str());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Classes\\http\\shell\\open\\command", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    char previous[1024] = {};
    DWORD previousSize = sizeof previous;
    const bool hadPrevious = RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(previous),
                                              &previousSize) == ERROR_SUCCESS;
    const std::string command = "\"" + recorder + "\" \"%1\"";
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()), command.size() + 1);

    ClickAt(m_app.Control(kWebSiteLinkId));
    ClickAt(m_app.Control(kWebSiteLinkId));
    ClickAt(m_app.Control(kForumLinkId));
    const std::string expected = "\"" + recorder + "\" \"http://www.example.org/\"\n\"" + recorder +
                                 "\" \"http://www.example.org/\"\n\"" + recorder + "\" \"http://www.example.org/foro/\"\n";
    std::string recorded;
    for (int i = 0; i < 150 && recorded.size() < expected.size(); ++i) {
        Sleep(100);
        recorded = ReadBytes(recorder + ".log");
    }
    // A click that launched twice may have its second launch still on the way: once the last
    // click's handler has returned, every launch has been started, and once no recorder runs,
    // every one has written its line.
    EXPECT_TRUE(m_app.HasHandledWhatWasPosted());
    EXPECT_TRUE(WaitFor([] { return !IsProcessRunning(L"recorder.exe"); }, 30000)) << "a recorder never ended";
    recorded = ReadBytes(recorder + ".log");
    if (hadPrevious)
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(previous), previousSize);
    RegCloseKey(key);
    // The recorder runs on its own, so the three clicks may land in any order.
    EXPECT_EQ(recorded.size(), expected.size()) << recorded;
    EXPECT_EQ(std::count(recorded.begin(), recorded.end(), '\n'), 3) << recorded;
    EXPECT_NE(recorded.find("\"http://www.example.org/foro/\""), std::string::npos) << recorded;
    EXPECT_TRUE(m_app.HasNoBox(200));
}

// At 120 dots per inch places, sizes and fonts grow by 120/96, as the window was designed at 96.
TEST(WindowScaling, At120DotsPerInchEverythingGrowsByAQuarter)
{
    HKEY fonts = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_CONFIG, "Software\\Fonts", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &fonts,
                              nullptr), ERROR_SUCCESS);
    const DWORD dpi120 = 120, dpi96 = 96;
    RegSetValueExA(fonts, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi120), sizeof dpi120);
    {
        TempFolder program;
        ProgramUnderTest app(program.Path(), program.Path());
        RegSetValueExA(fonts, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi96), sizeof dpi96);
        ASSERT_TRUE(app.MainWindow());
        RECT client;
        GetClientRect(app.MainWindow(), &client);
        EXPECT_EQ(client.right, 751);  // 601 * 1.25
        EXPECT_EQ(client.bottom, 380);
        const RECT edit = ClientRectOf(app.PathBox(), app.MainWindow());
        EXPECT_EQ(edit.left, 280);
        EXPECT_EQ(edit.top, 350);
        EXPECT_EQ(edit.right - edit.left, 371);
        const RECT button = ClientRectOf(app.Control(kVersion20AButtonId), app.MainWindow());
        EXPECT_EQ(button.left, 440);
        EXPECT_EQ(button.bottom - button.top, 41);
        EXPECT_EQ(app.Close(), 0u);
    }
    RegSetValueExA(fonts, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi96), sizeof dpi96);
    RegCloseKey(fonts);
}
