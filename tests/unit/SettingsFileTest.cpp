// aok.ini read and written through the system's profile functions, on real files: what our
// code adds to them. How odd files read is shown with the real window (SettingsSweep).
#include "core/Errors.h"
#include "core/SettingsFile.h"

#include "Files.h"
#include "Helpers.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

std::string ReadStoredPath(const std::string& iniPath)
{
    SettingsFile settings(iniPath);
    return settings.Read(kSettingsSection, kSettingsKey, "");
}

}  // namespace

TEST(SettingsFile, MissingFileGivesTheEmptyDefaultAndCreatesNothing)
{
    TempFolder folder;
    EXPECT_EQ(ReadStoredPath(folder / "aok.ini"), "");
    EXPECT_FALSE(Exists(folder / "aok.ini"));
}

TEST(SettingsFile, LongValueIsCutTo2047Characters)
{
    TempFolder folder;
    const std::string value(3000, 'x');
    WriteBytes(folder / "aok.ini", "[Ruta]\r\nPath=" + value + "\r\n");
    EXPECT_EQ(ReadStoredPath(folder / "aok.ini"), value.substr(0, 2047));
}

TEST(SettingsFile, WriteCreatesTheSectionLineAndOneKeyLine)
{
    TempFolder folder;
    {
        SettingsFile settings(folder / "aok.ini");
        settings.Write(kSettingsSection, kSettingsKey, "C:\\Juegos\\AoK\\");
        EXPECT_EQ(settings.Read(kSettingsSection, kSettingsKey, ""), "C:\\Juegos\\AoK\\");
    }
    EXPECT_EQ(ReadBytes(folder / "aok.ini"), "[Ruta]\r\nPath=C:\\Juegos\\AoK\\\r\n");

    // A second write replaces the value rather than adding a key.
    {
        SettingsFile settings(folder / "aok.ini");
        settings.Write(kSettingsSection, kSettingsKey, "D:\\AoK\\");
    }
    EXPECT_EQ(ReadBytes(folder / "aok.ini"), "[Ruta]\r\nPath=D:\\AoK\\\r\n");
}

TEST(SettingsFile, FailedWriteNamesThePathAsPassed)
{
    TempFolder folder;
    // Wine run as root writes read-only files, so the unwritable cases are a missing
    // folder and a folder standing where the file should be.
    CreateDirectoryA((folder / "aok.ini").c_str(), nullptr);
    const std::string paths[] = {folder / "missing\\aok.ini", folder / "aok.ini"};
    for (const std::string& path : paths) {
        try {
            SettingsFile settings(path);
            settings.Write(kSettingsSection, kSettingsKey, "C:\\AoK\\");
            ADD_FAILURE() << "no failure for " << path;
        } catch (const EIniFileException& failure) {
            EXPECT_EQ(failure.Path(), path);
        }
    }
    EXPECT_FALSE(Exists(folder / "missing"));
    EXPECT_TRUE(AttributesOf(folder / "aok.ini") & FILE_ATTRIBUTE_DIRECTORY);
}

// Run with rights beyond the player's, the program writes aok.ini through its own checked
// handle instead of the profile functions: what they read back afterwards must be the new
// folder, once, and every other line as it was.
TEST(SettingsFile, RunWithAdministratorRightsWritesWhatTheProfileFunctionsRead)
{
    if (!IsRunWithRightsBeyondThePlayer())
        return;
    struct Case { const char* name; const char* before; };  // null: no file
    const Case cases[] = {
        {"no file", nullptr},
        {"ours", "[Ruta]\r\nPath=C:\\Viejo\\\r\n"},
        {"another section only", "[Otra]\r\nX=1\r\n"},
        {"spelled otherwise, between sections, no last line break",
         "[Otra]\r\nX=1\r\n[ ruta ]\r\n  path = C:\\Viejo\\\r\n[Mas]\r\nY=2"},
        {"our section without the key", "[Ruta]\r\nZ=3\r\n\r\n[Mas]\r\nY=2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder / "aok.ini";
        if (c.before)
            WriteBytes(path, c.before);
        SettingsFile(path).Write(kSettingsSection, kSettingsKey, "D:\\AoK\\");
        EXPECT_EQ(ReadStoredPath(path), "D:\\AoK\\");
        const std::string after = ReadBytes(path);
        EXPECT_EQ(after.find("Viejo"), std::string::npos) << after;
        EXPECT_EQ(after.find("D:\\AoK\\"), after.rfind("D:\\AoK\\")) << after;
        const std::string before = c.before ? c.before : "";
        for (const char* kept : {"X=1", "Y=2", "Z=3"})
            EXPECT_EQ(before.find(kept) != std::string::npos, after.find(kept) != std::string::npos) << kept << "\n" << after;
        char other[16] = {};
        GetPrivateProfileStringA("Mas", "Y", "", other, sizeof other, path.c_str());
        EXPECT_EQ(std::string(other), before.find("Y=2") != std::string::npos ? "2" : "");
    }
}
