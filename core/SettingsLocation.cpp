// SettingsLocation.cpp: aok.ini beside the program, or in the profile where the program's folder refuses it.
#include "SettingsLocation.h"

#include "Errors.h"
#include "SettingsFile.h"
#include "win32/Paths.h"
#include "win32/ProcessRights.h"

#include <windows.h>

namespace {

constexpr char kProfileFolderName[] = "Trobelin";

// The session's own setting, which Windows gives every program since 2000 (XP included) and
// which needs no shell library at start.
std::string ProfileFolder()
{
    char buffer[MAX_PATH * 4] = {};
    const DWORD length = GetEnvironmentVariableA("APPDATA", buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer)
        return {};
    return std::string(buffer, length);
}

std::string WrittenAndReadBack(const std::string& path, const std::string& folderText)
{
    SettingsFile settings(path);
    settings.Write(kSettingsSection, kSettingsKey, folderText);
    return settings.Read(kSettingsSection, kSettingsKey, "");
}

}  // namespace

SettingsLocation SettingsLocationFor(const std::string& programFolder)
{
    // A run with rights beyond the player's may be another account's, whose profile is not
    // the player's; and where it is his, his programs may have put a link on the way to it,
    // or in place of the folder it would make. Such a run keeps to the file beside itself.
    const std::string profile = HasRightsBeyondThePlayer() ? std::string() : ProfileFolder();
    return {programFolder + kSettingsFileName,
            profile.empty() ? std::string() : WithSeparator(profile) + kProfileFolderName + "\\" + kSettingsFileName};
}

std::string ReadStoredGameFolder(const SettingsLocation& location)
{
    const bool isBesideProgram = location.inProfile.empty() || FileExists(location.besideProgram);
    return SettingsFile(isBesideProgram ? location.besideProgram : location.inProfile)
        .Read(kSettingsSection, kSettingsKey, "");
}

std::string StoreGameFolder(const SettingsLocation& location, const std::string& folderText)
{
    try {
        return WrittenAndReadBack(location.besideProgram, folderText);
    } catch (const EIniFileException&) {
        if (location.inProfile.empty() || FileExists(location.besideProgram))
            throw;
    }
    MakeFolder(FolderOf(location.inProfile));  // a failure shows as the write's
    try {
        return WrittenAndReadBack(location.inProfile, folderText);
    } catch (const EIniFileException&) {
        throw EIniFileException(location.besideProgram, location.inProfile);
    }
}
