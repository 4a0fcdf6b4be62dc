// Files.h: whole-file helpers for tests.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

// The file's bytes, or its first limit bytes; "<missing>" when it cannot be opened.
std::string ReadBytes(const std::string& path, DWORD limit = MAXDWORD);
void WriteBytes(const std::string& path, const std::string& bytes);
DWORD AttributesOf(const std::string& path);
bool Exists(const std::string& path);
// The file's identity on its volume: a replaced file is a new one.
ULONGLONG FileIndexOf(const std::string& path);
FILETIME LastWriteOf(const std::string& path);
bool SetLastWrite(const std::string& path, const FILETIME& time);

// Whether the file holds exactly these bytes; on failure says the sizes and where they differ,
// never the bytes themselves (they are whole executables).
::testing::AssertionResult HoldsBytes(const std::string& path, const std::string& expected);

// Every entry of a folder by name, with its bytes ("<folder>" for a folder).
std::map<std::string, std::string> FolderContents(const std::string& folder);
// The names and sizes of such contents, for messages: the bytes are whole executables.
std::string NamesIn(const std::map<std::string, std::string>& contents);

// The bytes of an embedded entry of the given module (Trobelin.exe loaded as data).
std::string EntryBytes(HMODULE module, const char* name);

// Trobelin.exe beside the running test, loaded for its resources only; stays loaded.
HMODULE TrobelinImage();
std::string TrobelinPath();
