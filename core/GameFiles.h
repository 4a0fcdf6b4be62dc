// GameFiles.h: the three game files inside the game folder, and the file-existence test.
#pragma once
#include "AppState.h"

#include <string>
#include <vector>

// True only when a directory entry exists at exactly this path and is not a folder.
bool FileExists(const std::string& path);

// The virtualised copy of on.ini that the game would read instead where the folder is a
// protected one; "" where there can be none (core/VirtualStore.h).
std::string ShadowMarkerOf(const AppState& state);

// The three game files, in the order a 2.0B switch writes them, and shadowMarker unless it
// is "". The first form finds the shadow itself.
std::vector<std::string> GameFilesOf(const AppState& state, const std::string& shadowMarker);
std::vector<std::string> GameFilesOf(const AppState& state);

// Sets GameExePath, MarkerPath and AddonPath by plain concatenation onto gameFolder.
void DeriveGameFiles(AppState& state, const std::string& gameFolder);

// Clears the read-only bit of each game file that exists, keeping its other attributes.
void ReleaseReadOnly(const AppState& state);
