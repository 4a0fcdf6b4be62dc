// SettingsLocation.h: where aok.ini lies. Beside the program, as always; where the program's
// folder refuses it (a portable copy under Program Files, on a read-only share of a LAN), in
// the player's profile, %APPDATA%\Trobelin\aok.ini. The file beside the program wins
// whenever it exists.
#pragma once
#include <string>

struct SettingsLocation {
    std::string besideProgram;  // the program's folder + "aok.ini"
    std::string inProfile;      // "%APPDATA%\Trobelin\aok.ini"; "" when the session names no profile folder,
                                // and for a run with rights beyond the player's (win32/ProcessRights.h)
};

// For the program in programFolder (with its trailing backslash) and this session's profile.
SettingsLocation SettingsLocationFor(const std::string& programFolder);

// The stored game folder, as stored: from the file beside the program when it exists, else
// from the profile's; "" when neither has one or it cannot be read.
std::string ReadStoredGameFolder(const SettingsLocation& location);

// Stores the game folder and returns it as read back from where it went: beside the program
// when the file there exists or can be made, else in the profile, whose folder is made when
// missing. Throws EIniFileException when every place that counts refuses: the existing file
// beside the program (the profile's would never be read), or both.
std::string StoreGameFolder(const SettingsLocation& location, const std::string& folderText);
