// GameFiles.h: the three game files inside the game folder, and the file-existence test.
#pragma once
#include "AppState.h"

#include <string>

// True only when a directory entry exists at exactly this path and is not a folder.
bool FileExists(const std::string& path);

// Sets GameExePath, MarkerPath and AddonPath by plain concatenation onto gameFolder.
void DeriveGameFiles(AppState& state, const std::string& gameFolder);

// Clears the read-only bit of each game file that exists, keeping its other attributes.
void ReleaseReadOnly(const AppState& state);
