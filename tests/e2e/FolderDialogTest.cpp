// "Cambiar" with the system's real folder dialog, driven from outside.
#include "Driver.h"

#include "Files.h"
#include "InstallerRegistry.h"
#include "ReadOnlyMount.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

std::string LeafOf(const std::string& path)
{
    return path.substr(path.find_last_of('\\') + 1);
}

// The game folders sit on C: inside the test prefix: selecting by path text fails for Z:.
class FolderDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateDirectoryA(m_game.c_str(), nullptr);
        WriteBytes(m_game + "\\EMPIRES2.EXE", "game");
        CreateDirectoryA(m_empty.c_str(), nullptr);
    }
    TempFolder m_root;
    TempFolder m_program;
    const std::string m_game = m_root / "AoK";
    const std::string m_empty = m_root / "Vacio";
};

}  // namespace

TEST_F(FolderDialogTest, ChosenFolderIsStoredAndPreselectedNextTime)
{
    ProgramUnderTest app(m_program.Path(), m_program.Path());
    ASSERT_TRUE(app.MainWindow());

    // A folder without the game is refused and nothing is stored.
    HWND dialog = app.OpenFolderDialog();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(IsWindowEnabled(app.MainWindow()));  // modal to the program
    EXPECT_EQ(app.AnswerFolderDialog(dialog, m_empty).text, "El directorio seleccionado no contiene Age of Empires, seleccione otro");
    EXPECT_FALSE(Exists(m_program / "aok.ini"));
    EXPECT_EQ(ProgramUnderTest::TextOf(app.PathBox()), "");

    // The game's folder is taken.
    dialog = app.OpenFolderDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(app.SelectedFolderName(dialog, LeafOf(m_empty)), LeafOf(m_empty));  // the last choice, preselected
    const BoxContent accepted = app.AnswerFolderDialog(dialog, m_game);
    EXPECT_EQ(accepted.text, "Ruta actualizada");
    EXPECT_EQ(accepted.caption, "Trobelin");
    EXPECT_EQ(ReadBytes(m_program / "aok.ini"), SettingsNaming(m_game));
    EXPECT_EQ(ProgramUnderTest::TextOf(app.PathBox()), m_game + "\\");
    EXPECT_TRUE(IsWindowEnabled(app.MainWindow()));

    // Opened again it shows that folder; a cancel changes nothing and says nothing.
    DeleteFileA((m_program / "aok.ini").c_str());
    dialog = app.OpenFolderDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(app.SelectedFolderName(dialog, LeafOf(m_game)), LeafOf(m_game));
    EXPECT_TRUE(app.CancelFolderDialog(dialog)) << "a box answered the cancel";
    EXPECT_FALSE(Exists(m_program / "aok.ini"));
    EXPECT_EQ(ProgramUnderTest::TextOf(app.PathBox()), m_game + "\\");

    // The version buttons now write into the chosen folder.
    app.Click(app.Control(kVersion20AButtonId));
    EXPECT_EQ(app.AnswerBox().text, "Cambiado a Empires 2.0A!");
    EXPECT_TRUE(HoldsBytes(m_game + "\\Empires2.exe", ProgramEntry("TESTFILE2")));
    EXPECT_EQ(app.Close(), 0u);
}

// A newcomer's first dialog opens where the game's installer put the game; only OK takes it.
TEST_F(FolderDialogTest, FirstDialogOpensWhereTheInstallerPutTheGame)
{
    GameInstallerRecord record;
    if (!record.IsMade())
        GTEST_SKIP() << "this machine has the game's own installation record";
    record.Set("EXE Path", m_game + "\\EMPIRES2.EXE");
    ProgramUnderTest app(m_program.Path(), m_program.Path());
    ASSERT_TRUE(app.MainWindow());

    // The process's first dialog: the one a newcomer sees.
    HWND dialog = app.OpenFolderDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(app.SelectedFolderName(dialog, LeafOf(m_game)), LeafOf(m_game));
    EXPECT_TRUE(app.CancelFolderDialog(dialog)) << "a box answered the cancel";
    EXPECT_FALSE(Exists(m_program / "aok.ini"));
    EXPECT_EQ(ProgramUnderTest::TextOf(app.PathBox()), "");

    dialog = app.OpenFolderDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(app.SelectedFolderName(dialog, LeafOf(m_game)), LeafOf(m_game));
    EXPECT_EQ(app.AnswerFolderDialog(dialog, {}).text, "Ruta actualizada");
    EXPECT_EQ(ReadBytes(m_program / "aok.ini"), SettingsNaming(m_game));
    EXPECT_EQ(app.InstalledVersionShown("Versi\xf3n instalada: desconocida"), "Versi\xf3n instalada: desconocida");
    EXPECT_EQ(app.Close(), 0u);
}

// The first dialog of a later start opens on the stored folder, and OK takes what it shows.
TEST_F(FolderDialogTest, FirstDialogOpensOnTheStoredFolder)
{
    WriteBytes(m_program / "aok.ini", SettingsNaming(m_game));
    ProgramUnderTest app(m_program.Path(), m_program.Path());
    ASSERT_TRUE(app.MainWindow());

    const HWND dialog = app.OpenFolderDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(app.SelectedFolderName(dialog, LeafOf(m_game)), LeafOf(m_game));
    DeleteFileA((m_program / "aok.ini").c_str());
    EXPECT_EQ(app.AnswerFolderDialog(dialog, {}).text, "Ruta actualizada");
    EXPECT_EQ(ReadBytes(m_program / "aok.ini"), SettingsNaming(m_game));
    EXPECT_EQ(app.Close(), 0u);
}

// Selecting by path text fails for Z: under Wine; the program preselects by item ID list.
TEST(FolderDialog, PreselectsAFolderOnAnyDrive)
{
    TempFolder program;
    char unixTemp[] = "Z:\\tmp";
    CreateDirectoryA(unixTemp, nullptr);
    TempFolder game(unixTemp);
    WriteBytes(game / "empires2.exe", "game");

    ProgramUnderTest app(program.Path(), program.Path());
    ASSERT_TRUE(app.MainWindow());
    HWND dialog = app.OpenFolderDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(app.AnswerFolderDialog(dialog, game.Path()).text, "Ruta actualizada");

    dialog = app.OpenFolderDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(app.SelectedFolderName(dialog, LeafOf(game.Path())), LeafOf(game.Path()));
    EXPECT_EQ(app.AnswerFolderDialog(dialog, {}).text, "Ruta actualizada");
    EXPECT_EQ(ReadBytes(program / "aok.ini"), SettingsNaming(game.Path()));
    EXPECT_EQ(app.Close(), 0u);
}

// Folder names in the ANSI code page (Windows-1252 here) go through the dialog, aok.ini, the
// path box and the switch unchanged.
TEST(FolderDialog, FolderNameWithSpanishLettersIsStoredAndSwitched)
{
    TempFolder program;
    TempFolder root;
    const std::string game = root / "Campa\xf1" "a de Le\xf3" "n";  // "Campaña de León"
    ASSERT_TRUE(CreateDirectoryA(game.c_str(), nullptr));
    WriteBytes(game + "\\empires2.exe", "game");

    ProgramUnderTest app(program.Path(), program.Path());
    ASSERT_TRUE(app.MainWindow());
    const HWND dialog = app.OpenFolderDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(app.AnswerFolderDialog(dialog, game).text, "Ruta actualizada");
    EXPECT_EQ(ReadBytes(program / "aok.ini"), SettingsNaming(game));
    EXPECT_EQ(ProgramUnderTest::TextOf(app.PathBox()), game + "\\");

    app.Click(app.Control(kVersion20BButtonId));
    EXPECT_EQ(app.AnswerBox().text, "Cambiado a Empires 2.0B!");
    EXPECT_TRUE(HoldsBytes(game + "\\Empires2.exe", ProgramEntry("TESTFILE2")));
    EXPECT_EQ(ReadBytes(game + "\\on.ini"), "onon");
    EXPECT_EQ(app.Close(), 0u);
}

// A portable copy in a folder that refuses files (Program Files for a player, a read-only
// share of a LAN) keeps the chosen folder in the player's profile and reads it from there at
// the next start; an aok.ini beside the program, once there is one, wins.
TEST(FolderDialog, ReadOnlyProgramFolderKeepsTheChoiceInTheProfile)
{
    TempFolder root;
    const std::string source = root / "rw";
    const std::string program = root / "Trobelin";
    const std::string game = root / "AoK";
    CreateDirectoryA(source.c_str(), nullptr);
    CreateDirectoryA(program.c_str(), nullptr);
    CreateDirectoryA(game.c_str(), nullptr);
    WriteBytes(game + "\\empires2.exe", "game");
    ASSERT_TRUE(CopyFileA(ProgramPath().c_str(), (source + "\\Trobelin.exe").c_str(), FALSE));
    const std::string inProfile = ProfileFolderOfPrograms() + "\\Trobelin\\aok.ini";
    ASSERT_FALSE(Exists(inProfile));
    const ReadOnlyMount mount(source, program);
    if (!mount.IsReadOnly())
        GTEST_SKIP() << "a read-only bind mount needs root and Wine";
    {
        ProgramUnderTest app(program, program);
        ASSERT_TRUE(app.MainWindow());
        const HWND dialog = app.OpenFolderDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(app.AnswerFolderDialog(dialog, game).text, "Ruta actualizada");
        EXPECT_EQ(ProgramUnderTest::TextOf(app.PathBox()), game + "\\");
        EXPECT_EQ(app.Close(), 0u);
    }
    EXPECT_FALSE(Exists(program + "\\aok.ini"));
    EXPECT_EQ(ReadBytes(inProfile), SettingsNaming(game));
    {
        ProgramUnderTest app(program, program);
        ASSERT_TRUE(app.MainWindow());
        EXPECT_EQ(ProgramUnderTest::TextOf(app.PathBox()), game + "\\");
        EXPECT_EQ(app.Close(), 0u);
    }
    // Put beside the program by whoever may write there (seen through the mount).
    WriteBytes(source + "\\aok.ini", "[Ruta]\r\nPath=" + root.Path() + "\\\r\n");
    {
        ProgramUnderTest app(program, program);
        ASSERT_TRUE(app.MainWindow());
        EXPECT_EQ(ProgramUnderTest::TextOf(app.PathBox()), root.Path() + "\\");
        EXPECT_EQ(app.Close(), 0u);
    }
    DeleteFileA(inProfile.c_str());
}
