// Where aok.ini is read from and stored: beside the program, or in the profile where the
// program's folder refuses it. Real files; a folder that refuses is one that is not there,
// or a file held by another handle (Wine run as root writes read-only files).
#include "core/Errors.h"
#include "core/SettingsLocation.h"
#include "win32/Handles.h"

#include "EnvironmentVariable.h"
#include "Files.h"
#include "Helpers.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

std::string Ini(const std::string& folder)
{
    return "[Ruta]\r\nPath=" + folder + "\r\n";
}

}  // namespace

TEST(SettingsLocation, TheFileBesideTheProgramWinsWheneverItExists)
{
    struct Case {
        const char* name;
        std::optional<std::string> beside;   // the file's content; none: no file
        std::optional<std::string> profile;
        bool hasProfileFolder;               // the session names one
        std::string expected;
    };
    const Case cases[] = {
        {"both", Ini("C:\\Junto\\"), Ini("C:\\Perfil\\"), true, "C:\\Junto\\"},
        {"only the profile's", std::nullopt, Ini("C:\\Perfil\\"), true, "C:\\Perfil\\"},
        {"beside, without the key", "[Otra]\r\nX=1\r\n", Ini("C:\\Perfil\\"), true, ""},
        {"neither", std::nullopt, std::nullopt, true, ""},
        {"no profile folder", std::nullopt, std::nullopt, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder program, profile;
        const SettingsLocation location{program / "aok.ini", c.hasProfileFolder ? profile / "aok.ini" : ""};
        if (c.beside)
            WriteBytes(location.besideProgram, *c.beside);
        if (c.profile)
            WriteBytes(profile / "aok.ini", *c.profile);
        EXPECT_EQ(ReadStoredGameFolder(location), c.expected);
    }
}

TEST(SettingsLocation, StoredBesideTheProgramOrInTheProfileWhereItsFolderRefuses)
{
    TempFolder root;
    const std::string writable = root / "Trobelin";
    const std::string missing = root / "Archivos de programa\\Trobelin";  // refuses: the folder is not there
    CreateDirectoryA(writable.c_str(), nullptr);
    const std::string profile = root / "AppData\\Trobelin";
    CreateDirectoryA((root / "AppData").c_str(), nullptr);

    // Beside the program; the profile is not touched.
    EXPECT_EQ(StoreGameFolder({writable + "\\aok.ini", profile + "\\aok.ini"}, "C:\\AoK\\"), "C:\\AoK\\");
    EXPECT_EQ(ReadBytes(writable + "\\aok.ini"), Ini("C:\\AoK\\"));
    EXPECT_FALSE(Exists(profile));

    // The program's folder refuses: the profile's folder is made and the file written there,
    // where the next start reads it.
    const SettingsLocation refused{missing + "\\aok.ini", profile + "\\aok.ini"};
    EXPECT_EQ(StoreGameFolder(refused, "D:\\Juegos\\AoK\\"), "D:\\Juegos\\AoK\\");
    EXPECT_EQ(ReadBytes(profile + "\\aok.ini"), Ini("D:\\Juegos\\AoK\\"));
    EXPECT_EQ(ReadStoredGameFolder(refused), "D:\\Juegos\\AoK\\");
}

TEST(SettingsLocation, RefusedWhereTheProfileWouldNotCount)
{
    TempFolder program, root;
    const std::string beside = program / "aok.ini";
    const std::string profile = root / "Trobelin\\aok.ini";
    struct Case {
        const char* name;
        bool isBesideHeld;        // an aok.ini beside the program that cannot be written now
        bool isProfileBlocked;    // a file where the profile's folder belongs
        std::string profileNamed; // in the failure
    };
    const Case cases[] = {
        // The file beside the program would still be read first: storing elsewhere would be lost.
        {"an existing file beside the program", true, false, ""},
        {"both places refuse", false, true, profile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string besidePath = c.isBesideHeld ? beside : program / "falta\\aok.ini";
        WriteBytes(beside, Ini("C:\\Viejo\\"));
        if (c.isProfileBlocked)
            WriteBytes(root / "Trobelin", "a file");
        {
            const FileHandle holder(c.isBesideHeld ? CreateFileA(beside.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                                                 OPEN_EXISTING, 0, nullptr)
                                                   : INVALID_HANDLE_VALUE);
            ASSERT_EQ(holder.IsValid(), c.isBesideHeld);
            try {
                StoreGameFolder({besidePath, profile}, "C:\\Nuevo\\");
                ADD_FAILURE() << "stored";
            } catch (const EIniFileException& failure) {
                EXPECT_EQ(failure.Path(), besidePath);
                EXPECT_EQ(failure.ProfilePath(), c.profileNamed);
            }
        }
        EXPECT_EQ(ReadBytes(beside), Ini("C:\\Viejo\\"));
        EXPECT_EQ(ReadBytes(profile), "<missing>");
        DeleteFileA((root / "Trobelin").c_str());
    }
}

TEST(SettingsLocation, TheProfileIsTheSessionsApplicationDataFolder)
{
    TempFolder profile;
    {
        const EnvironmentVariableScope appData("APPDATA", profile.Path());
        const SettingsLocation location = SettingsLocationFor("C:\\Trobelin\\");
        EXPECT_EQ(location.besideProgram, "C:\\Trobelin\\aok.ini");
        EXPECT_EQ(location.inProfile, profile / "Trobelin\\aok.ini");
    }
    const EnvironmentVariableScope noAppData("APPDATA", "");
    EXPECT_EQ(SettingsLocationFor("C:\\Trobelin\\").inProfile, "");
}

// A run with rights beyond the player's may be another account's, and the player's programs
// may have put a link on the way to his profile: such a run reads and stores aok.ini beside
// itself only, and makes no folder in the profile.
TEST(SettingsLocation, RunWithAdministratorRightsKeepsToTheFileBesideItself)
{
    if (!IsRunWithRightsBeyondThePlayer())
        return;
    TempFolder root, profile;
    const EnvironmentVariableScope appData("APPDATA", profile.Path());
    CreateDirectoryA((profile / "Trobelin").c_str(), nullptr);
    WriteBytes(profile / "Trobelin\\aok.ini", Ini("C:\\Perfil\\"));
    const std::string refusing = root / "falta\\";  // the program's folder is not there
    const SettingsLocation location = SettingsLocationFor(refusing);
    EXPECT_EQ(location.inProfile, "");
    EXPECT_EQ(ReadStoredGameFolder(location), "");
    RemoveTree(profile / "Trobelin");
    try {
        StoreGameFolder(location, "C:\\Nuevo\\");
        ADD_FAILURE() << "stored";
    } catch (const EIniFileException& failure) {
        EXPECT_EQ(failure.Path(), refusing + "aok.ini");
        EXPECT_EQ(failure.ProfilePath(), "");
    }
    EXPECT_FALSE(Exists(profile / "Trobelin"));
}
