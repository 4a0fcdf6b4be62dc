// SideFiles.h: the files a switch keeps beside a game file. Each is named after the game
// file with its last character replaced, so its path is never longer than the game file's
// (a game folder near MAX_PATH still switches) and a clean-up can tell it from the
// player's own files.
#pragma once
#include <string>
#include <vector>

// The new bytes, written and flushed before anything in the folder changes.
std::string PreparedPathFor(const std::string& gameFilePath);
// The old file, kept until every file of the switch is in place.
std::string KeptPathFor(const std::string& gameFilePath);
// A copy of a file that is not ours, on its way to becoming the .bak.
std::string BackupCopyPathFor(const std::string& gameFilePath);
// Where a file that is not ours is kept for good: "Empires2.exe.bak".
std::string BackupPathFor(const std::string& gameFilePath);

// Enough numbered copies for any player: past that a switch refuses rather than lose one.
inline constexpr int kMaxBackupNumber = 99;
// The kept copy of that number: "Empires2.exe.bak" for 1, then "Empires2.exe.2.bak", ...
std::string BackupPathNumbered(const std::string& gameFilePath, int number);
// The number of the kept copy that name is exactly the name of, for the game file named
// gameFileName (letters in any case), or 0 when it is no kept copy's name: a restore takes
// its content from no other file.
int BackupNumberOf(const std::string& gameFileName, const std::string& name);
inline bool IsBackupCopyName(const std::string& gameFileName, const std::string& name)
{
    return BackupNumberOf(gameFileName, name) != 0;
}

// Every name a switch of these game files (all in one folder) reads, writes, renames or
// deletes there: the files, their .bak, the side files beside them, the journal and the lock.
std::vector<std::string> NamesASwitchWrites(const std::vector<std::string>& gameFiles);
