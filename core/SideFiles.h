// SideFiles.h: the files a switch keeps beside a game file. Each is named after the game
// file with its last character replaced, so its path is never longer than the game file's
// (a game folder near MAX_PATH still switches) and a clean-up can tell it from the
// player's own files.
#pragma once
#include <string>

// The new bytes, written and flushed before anything in the folder changes.
std::string PreparedPathFor(const std::string& gameFilePath);
// The old file, kept until every file of the switch is in place.
std::string KeptPathFor(const std::string& gameFilePath);
// A copy of a file that is not ours, on its way to becoming the .bak.
std::string BackupCopyPathFor(const std::string& gameFilePath);
// Where a file that is not ours is kept for good: "Empires2.exe.bak".
std::string BackupPathFor(const std::string& gameFilePath);
