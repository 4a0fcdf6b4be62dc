// VirtualStore.h: where Windows shows an old program another copy of a file.
//
// On Vista and later a 32-bit program without a manifest (the game is one) is virtualised
// under a standard token: its writes to protected folders (Program Files, the Windows folder,
// ProgramData) go to %LOCALAPPDATA%\VirtualStore\<path without the drive>, and its reads
// there take that copy first. Data files such as on.ini are virtualised, executables and
// libraries never. This program has a manifest and sees only the real folder.
#pragma once
#include <string>

// The path of the copy that a virtualised program reads in place of path, or "" when no
// such copy can shadow it (a folder that is not protected, a network path, Windows XP).
std::string VirtualStorePathOf(const std::string& path);
