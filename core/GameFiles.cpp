// GameFiles.cpp: game file paths and their attributes.
#include "GameFiles.h"

#include "VirtualStore.h"
#include "win32/Handles.h"

#include <windows.h>

bool FileExists(const std::string& path)
{
    // FindFirstFileA would treat * and ? as a pattern and report some other file; no file
    // name can hold them, so such a path names nothing.
    if (path.find_first_of("*?") != std::string::npos)
        return false;
    WIN32_FIND_DATAA found;
    const FindHandle search(FindFirstFileA(path.c_str(), &found));
    return search.IsValid() && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

void DeriveGameFiles(AppState& state, const std::string& gameFolder)
{
    state.GameExePath = gameFolder + "Empires2.exe";
    state.MarkerPath = gameFolder + "on.ini";
    state.AddonPath = gameFolder + "age.dll";
}

std::string ShadowMarkerOf(const AppState& state)
{
    return VirtualStorePathOf(state.MarkerPath);
}

std::vector<std::string> GameFilesOf(const AppState& state, const std::string& shadowMarker)
{
    std::vector<std::string> files{state.AddonPath, state.MarkerPath, state.GameExePath};
    if (!shadowMarker.empty())
        files.push_back(shadowMarker);
    return files;
}

std::vector<std::string> GameFilesOf(const AppState& state)
{
    return GameFilesOf(state, ShadowMarkerOf(state));
}

void ReleaseReadOnly(const AppState& state)
{
    for (const std::string* path : {&state.GameExePath, &state.AddonPath, &state.MarkerPath}) {
        if (!FileExists(*path))
            continue;
        const DWORD attributes = GetFileAttributesA(path->c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY))
            continue;
        // Failures are ignored here: a file still read-only is refused by the switch before it
        // writes anything, with the reason (core/GameFileSwitch.cpp).
        const DWORD cleared = attributes ^ FILE_ATTRIBUTE_READONLY;
        SetFileAttributesA(path->c_str(), cleared ? cleared : FILE_ATTRIBUTE_NORMAL);
    }
}
