// aok.ini read and written through the system's profile functions, on real files: what our
// code adds to them. How odd files read is shown with the real window (SettingsSweep).
#include "core/Errors.h"
#include "core/SettingsFile.h"

#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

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
