// FileCopies.h: whole copies of game files, for a drive without hard links and for the
// .bak of a file that is not ours.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

// Copies source to destination through copyPath, flushed before the rename, so that
// destination never holds a part of it; 0 or the system's error. An existing destination
// is not replaced. The copy carries the source's attributes. All three are in one folder.
DWORD CopyWhole(const std::string& source, const std::string& copyPath, const std::string& destination);
// The same by name in the folder open as folder (win32/FolderFiles.h).
DWORD CopyWhole(HANDLE folder, const std::string& sourceName, const std::string& copyName,
                const std::string& destinationName);

// Keeps a copy of a file that is none of ours (the player's own, another patch's) before a
// switch replaces it: as "Empires2.exe.bak" for the first, then under the number after the
// highest one there ("Empires2.exe.2.bak", "Empires2.exe.3.bak", ...), so that the highest is
// always the newest. The newest copy holding the same bytes already is enough. The copy goes
// through a side name and a rename, so a killed run cannot leave a half .bak. Names longer
// than MAX_PATH work. Throws EFCreateError naming the .bak, or the first .bak's name when the
// folder cannot be listed.
void KeepBackupCopy(const std::string& gameFilePath);
// The same for the game file of that path in the folder open as folder, every copy and
// listing reached through its handle.
void KeepBackupCopy(HANDLE folder, const std::string& gameFilePath);

// True when both files of the folder open as folder hold the same bytes; false also when
// either cannot be read, or is a link.
bool HoldSameBytesIn(HANDLE folder, const std::string& firstName, const std::string& secondName);

// The full path of the copy of the game file that a switch kept last, the one with the
// highest number ("Empires2.exe.bak", "Empires2.exe.2.bak", ...), or nothing when it has none.
std::optional<std::string> NewestBackupCopyOf(const std::string& gameFilePath);
// The same, listed through the handle of the game file's folder; throws EFCreateError naming
// the first .bak's name when the folder cannot be listed, which may have hidden the newest.
std::optional<std::string> NewestBackupCopyIn(HANDLE folder, const std::string& gameFilePath);
