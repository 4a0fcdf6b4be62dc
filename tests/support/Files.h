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

// Makes a folder inside parent whose Empires2.exe path is exactly length characters long,
// and returns its path (without a trailing backslash).
std::string MakeFolderForExePath(const std::string& parent, size_t length);

// aok.ini as the program writes it for a chosen game folder (given without its backslash).
std::string SettingsNaming(const std::string& gameFolder);

// A read-only view of a file whose handle is already closed, as a program reading the file
// through a mapping holds it: the file still opens for writing but cannot be replaced.
class MappedView {
public:
    explicit MappedView(const std::string& path);
    MappedView(const MappedView&) = delete;
    MappedView& operator=(const MappedView&) = delete;
    ~MappedView();
    bool IsMapped() const { return m_view != nullptr; }

private:
    HANDLE m_mapping = nullptr;
    const void* m_view = nullptr;
};

// Every entry of a folder by name, with its bytes ("<folder>" for a folder).
std::map<std::string, std::string> FolderContents(const std::string& folder);
// The names and sizes of such contents, for messages: the bytes are whole executables.
std::string NamesIn(const std::map<std::string, std::string>& contents);

// Whether the folder holds exactly these entries with these bytes; on failure names what it
// holds instead.
::testing::AssertionResult FolderHolds(const std::string& folder, const std::map<std::string, std::string>& expected);

// The bytes of an embedded entry of the given module (Trobelin.exe loaded as data).
std::string EntryBytes(HMODULE module, const char* name);

// Trobelin.exe beside the running test, loaded for its resources only; stays loaded.
HMODULE TrobelinImage();
std::string TrobelinPath();
