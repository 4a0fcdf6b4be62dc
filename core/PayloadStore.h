// PayloadStore.h: the game files embedded in the executable, and recognising them on disk.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

inline constexpr char kPayloadType[] = "EXEFILE";
inline constexpr char kPayload20Exe[] = "TESTFILE";    // Empires2.exe of version 2.0
inline constexpr char kPayload20aExe[] = "TESTFILE2";  // Empires2.exe of versions 2.0A and 2.0B
inline constexpr char kPayloadAddon[] = "TESTFILE3";   // age.dll of version 2.0B
inline constexpr char kPayloadMarker[] = "TESTFILE4";  // on.ini of version 2.0B

// One embedded entry, mapped with its module: nothing to free.
struct PayloadEntry {
    const char* name = nullptr;
    const void* bytes = nullptr;
    DWORD size = 0;
};

// The entry of this type and name in module (this program when null); throws EResNotFound.
PayloadEntry FindPayloadEntry(const char* resourceType, const char* resourceName, HMODULE module = nullptr);

// The name of the game-file entry (kPayload*) whose bytes the file holds exactly, or
// nullptr when it holds none of them or cannot be read.
const char* FindMatchingEntry(const std::string& path, HMODULE module = nullptr);

// The same for a file opened for reading: nullopt when it cannot be read to its end, so that
// a caller which must not guess can tell "none of ours" from "cannot tell".
std::optional<const char*> MatchingEntryOf(HANDLE file, HMODULE module = nullptr);
