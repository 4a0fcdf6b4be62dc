// The installed version's label in the real window: its place and look, and that it follows
// the game folder after every kind of event.
#include "Driver.h"
#include "StoredGameFolder.h"

#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

const std::string kShown = "Versi\xf3n instalada: ";

void WriteVersion20B(const std::string& folder)
{
    WriteBytes(folder + "\\Empires2.exe", ProgramEntry("TESTFILE2"));
    WriteBytes(folder + "\\age.dll", ProgramEntry("TESTFILE3"));
    WriteBytes(folder + "\\on.ini", ProgramEntry("TESTFILE4"));
}

RECT PlaceIn(HWND control, HWND parent)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The stored game folder holds 2.0B.
class InstalledVersionTest : public StoredGameFolderTest {
protected:
    void SetUp() override
    {
        StoredGameFolderTest::SetUp();
        WriteVersion20B(m_game.Path());
    }
};

}  // namespace

TEST_F(InstalledVersionTest, LabelIsAPlainSilverTextRightOfTheTitle)
{
    ProgramUnderTest app(m_program.Path(), m_program.Path());
    ASSERT_TRUE(app.MainWindow());
    EXPECT_EQ(app.InstalledVersionShown(kShown + "2.0B"), kShown + "2.0B");
    const HWND label = app.InstalledVersionLabel();
    ASSERT_TRUE(label);
    char className[32] = {};
    GetClassNameA(label, className, sizeof className);
    EXPECT_STREQ(className, "Static");
    const RECT place = PlaceIn(label, app.MainWindow());
    EXPECT_EQ(place.left, 432);
    EXPECT_EQ(place.top, 208);
    EXPECT_EQ(place.right, 592);
    EXPECT_EQ(place.bottom, 221);
    const LONG style = GetWindowLongA(label, GWL_STYLE);
    EXPECT_EQ(style & SS_TYPEMASK, SS_LEFT);
    EXPECT_FALSE(style & WS_TABSTOP);
    EXPECT_FALSE(style & SS_NOTIFY);  // no hint, and clicks pass through
    EXPECT_TRUE(IsWindowVisible(label));

    // Silver letters on black, and nothing else, read from the screen.
    SetCursorPos(2, 2);
    Sleep(500);
    RECT screenRect{};
    GetWindowRect(label, &screenRect);
    const HDC screen = GetDC(nullptr);
    int silver = 0, black = 0, other = 0;
    for (int y = screenRect.top; y < screenRect.bottom; ++y) {
        for (int x = screenRect.left; x < screenRect.right; ++x) {
            const COLORREF c = GetPixel(screen, x, y);
            silver += c == RGB(192, 192, 192);
            black += c == RGB(0, 0, 0);
            other += c != RGB(192, 192, 192) && c != RGB(0, 0, 0);
        }
    }
    ReleaseDC(nullptr, screen);
    EXPECT_GT(silver, 60);
    EXPECT_GT(black, silver);
    EXPECT_EQ(other, 0);  // a bitmap face: no smoothed edges
    EXPECT_EQ(app.Close(), 0u);
}

TEST_F(InstalledVersionTest, LabelFollowsSwitchesFailuresAndTheChosenFolder)
{
    TempFolder root;  // on C:, where the folder dialog selects by path
    const std::string other = root / "AoK";
    CreateDirectoryA(other.c_str(), nullptr);
    WriteBytes(other + "\\EMPIRES2.EXE", ProgramEntry("TESTFILE2"));

    ProgramUnderTest app(m_program.Path(), m_program.Path());
    ASSERT_TRUE(app.MainWindow());
    EXPECT_EQ(app.InstalledVersionShown(kShown + "2.0B"), kShown + "2.0B");

    app.Click(app.Control(kVersion20ButtonId));
    EXPECT_EQ(app.AnswerBox().text, "Cambiado a Empires 2.0!");
    EXPECT_EQ(app.InstalledVersionShown(kShown + "2.0"), kShown + "2.0");

    // Another program replaces the executable and keeps it mapped: the switch to 2.0B fails
    // on it and puts everything back; the label shows what is there now.
    WriteBytes(m_game / "Empires2.exe", "a patched executable");
    {
        const MappedView game(m_game / "Empires2.exe");
        ASSERT_TRUE(game.IsMapped());
        app.Click(app.Control(kVersion20BButtonId));
        EXPECT_TRUE(app.AnswerBox().hasIcon);
    }
    EXPECT_FALSE(Exists(m_game / "on.ini"));
    EXPECT_EQ(app.InstalledVersionShown(kShown + "desconocida"), kShown + "desconocida");

    // "Cambiar": a folder without the game leaves the label; the other game shows its version.
    HWND dialog = app.OpenFolderDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(app.AnswerFolderDialog(dialog, root.Path()).text, "El directorio seleccionado no contiene Age of Empires, seleccione otro");
    EXPECT_EQ(app.InstalledVersionShown(kShown + "desconocida", 1000), kShown + "desconocida");
    dialog = app.OpenFolderDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(app.AnswerFolderDialog(dialog, other).text, "Ruta actualizada");
    EXPECT_EQ(app.InstalledVersionShown(kShown + "2.0A"), kShown + "2.0A");
    EXPECT_EQ(app.Close(), 0u);
}

TEST(InstalledVersion, LabelIsEmptyWithoutAGame)
{
    TempFolder program;
    TempFolder empty;
    for (const std::string& ini : {std::string(), SettingsNaming(empty.Path())}) {
        SCOPED_TRACE(ini.empty() ? "no folder chosen" : "a folder without the game");
        DeleteFileA((program / "aok.ini").c_str());
        if (!ini.empty())
            WriteBytes(program / "aok.ini", ini);
        // The program's own folder holds a game, which must not count as chosen.
        WriteBytes(program / "Empires2.exe", ProgramEntry("TESTFILE"));
        ProgramUnderTest app(program.Path(), program.Path());
        ASSERT_TRUE(app.MainWindow());
        ASSERT_TRUE(app.InstalledVersionLabel());
        ASSERT_TRUE(app.HasDoneItsFirstPaintWork());  // the label is filled after the first paint
        EXPECT_EQ(ProgramUnderTest::TextOf(app.InstalledVersionLabel()), "");
        EXPECT_EQ(app.Close(), 0u);
    }
}
