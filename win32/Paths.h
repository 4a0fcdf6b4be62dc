// Paths.h: the parts of a path, its absolute form, and whether it names a file.
#pragma once
#include <string>
#include <vector>

// The folder part of a path, with its separator ("" for a bare file name).
std::string FolderOf(const std::string& path);
// The file name part of a path.
std::string NameOf(const std::string& path);

// The folder with one trailing separator, added where it has none; "" stays "" (no folder
// is not the root of the current drive).
std::string WithSeparator(const std::string& folder);
// The folder without its trailing separators, except a drive's root ("C:\"), which needs one.
std::string WithoutSeparator(std::string folder);

// True only when a directory entry exists at exactly this path and is not a folder.
bool FileExists(const std::string& path);
// True when something of any kind stands at path, as the system resolves it.
bool PathExists(const std::string& path);
// True when a folder stands at path, as the system resolves it.
bool FolderExists(const std::string& path);
// Makes the folder at path; true also where one is there already.
bool MakeFolder(const std::string& path);

// The absolute form of a path, as error messages show it.
std::string FullPathOf(const std::string& path);

// ERROR_FILENAME_EXCED_RANGE where the system's ANSI file functions cannot name path, as they
// cannot a path longer than MAX_PATH, else 0. Only asks after the path's attributes. The game
// names its files through those functions: a folder they cannot name cannot be played.
unsigned long AnsiPathLengthError(const std::string& path);

// Every folder of an absolute path below its root ("C:\" or "\\server\share\"), from the
// top down, without their trailing separator.
std::vector<std::string> FoldersBelowRoot(const std::string& folder);
