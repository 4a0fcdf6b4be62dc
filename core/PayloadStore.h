// PayloadStore.h: the game files embedded in the executable, and writing one to disk.
#pragma once
#include <windows.h>

#include <string>

inline constexpr char kPayloadType[] = "EXEFILE";
inline constexpr char kPayload20Exe[] = "TESTFILE";    // Empires2.exe of version 2.0
inline constexpr char kPayload20aExe[] = "TESTFILE2";  // Empires2.exe of versions 2.0A and 2.0B
inline constexpr char kPayloadAddon[] = "TESTFILE3";   // age.dll of version 2.0B
inline constexpr char kPayloadMarker[] = "TESTFILE4";  // on.ini of version 2.0B

// Writes the embedded entry to targetPath and returns true; every failure is thrown
// (EResNotFound, EFCreateError, EWriteError). The target is replaced in one step, so after
// a failure, or if the process dies part-way, it still holds exactly its old bytes.
// module is the image holding the entries; by default this program.
bool SaveResourceToFile(const char* resourceType, const char* resourceName, const std::string& targetPath,
                        HMODULE module = nullptr);

// The name of the temporary file a write of targetPath goes through.
std::string TemporaryPathFor(const std::string& targetPath);
