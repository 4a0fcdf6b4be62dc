// VersionSwitch.h: what tests of switching use: an entry's bytes, one entry written as a
// switch of its own, and the message of the failure a switch throws.
#pragma once
#include "core/GameFileSwitch.h"
#include "core/GameVersion.h"
#include "core/PayloadStore.h"

#include "Files.h"

#include <windows.h>

#include <exception>
#include <string>

// The bytes of this test program's embedded entry of that name.
inline std::string Entry(const char* name)
{
    return EntryBytes(GetModuleHandleA(nullptr), name);
}

// One entry into one file, as a switch of its own; throws as a switch does.
inline void SaveResourceToFile(const char* resourceType, const char* resourceName, const std::string& targetPath,
                               HMODULE module)
{
    FindPayloadEntry(resourceType, resourceName, module);  // the lookup's own failure for an unknown entry
    SwitchGameFiles({.changes = {{targetPath, resourceName, false}}, .gameFiles = {targetPath}, .module = module});
}

// The message the switch to version throws, or "<no failure>" for a switch to confirm.
inline std::string FailureOf(GameVersion version, const GameFolder& folder)
{
    try {
        if (!SwitchTo(version, folder))
            return "<no confirmation>";
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return "<no failure>";
}
