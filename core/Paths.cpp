// Paths.cpp: the parts of a path, and its absolute form.
#include "Paths.h"

#include <windows.h>

std::string FolderOf(const std::string& path)
{
    // The separator stays with the folder, so NameOf can drop exactly that many characters.
    const size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string NameOf(const std::string& path)
{
    return path.substr(FolderOf(path).size());
}

std::string FullPathOf(const std::string& path)
{
    char buffer[MAX_PATH * 4];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    // Zero is a failure and a larger length a path that did not fit: both return path unchanged.
    return length && length < sizeof buffer ? std::string(buffer, length) : path;
}
