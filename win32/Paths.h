// Paths.h: the parts of a path, and its absolute form.
#pragma once
#include <string>
#include <vector>

// The folder part of a path, with its separator ("" for a bare file name).
std::string FolderOf(const std::string& path);
// The file name part of a path.
std::string NameOf(const std::string& path);

// The absolute form of a path, as error messages show it.
std::string FullPathOf(const std::string& path);

// Every folder of an absolute path below its root ("C:\" or "\\server\share\"), from the
// top down, without their trailing separator.
std::vector<std::string> FoldersBelowRoot(const std::string& folder);
