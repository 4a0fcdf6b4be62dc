// VersionSwitch.h: what tests of switching read: an entry's bytes, and the message of the
// failure a switch throws.
#pragma once
#include "core/GameVersion.h"

#include "Files.h"

#include <windows.h>

#include <exception>
#include <string>

// The bytes of this test program's embedded entry of that name.
inline std::string Entry(const char* name)
{
    return EntryBytes(GetModuleHandleA(nullptr), name);
}

// The message the switch to version throws, or "<no failure>".
inline std::string FailureOf(GameVersion version, const AppState& state, MainView& view)
{
    try {
        SwitchTo(version, state, view);
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return "<no failure>";
}
