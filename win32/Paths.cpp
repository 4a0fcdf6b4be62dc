// Paths.cpp: the parts of a path, its absolute form, and whether it names a file.
#include "Paths.h"

#include "Handles.h"

#include <vector>

#include <windows.h>

std::string FolderOf(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// FolderOf's result is a prefix of the path, so folder plus name gives back the same string. A
// path that ends in a separator has the name "".
std::string NameOf(const std::string& path)
{
    return path.substr(FolderOf(path).size());
}

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

}  // namespace

std::string WithSeparator(const std::string& folder)
{
    return folder.empty() || IsSeparator(folder.back()) ? folder : folder + '\\';
}

// The limit of 3 characters protects "C:\": "C:\Juegos\\" becomes "C:\Juegos", while "C:\\" stops
// at "C:\". It counts characters only, so "ab\" keeps its separator too.
std::string WithoutSeparator(std::string folder)
{
    while (folder.size() > 3 && IsSeparator(folder.back()))
        folder.pop_back();
    return folder;
}

bool PathExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FolderExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Makes the last folder of the path only: where its parent is missing, the call fails with another
// error and the result is false.
bool MakeFolder(const std::string& path)
{
    return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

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

std::string FullPathOf(const std::string& path)
{
    char buffer[MAX_PATH * 4];
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    // On a buffer too small, the call returns the size it needs, which is not below sizeof buffer;
    // then, as on failure (0), the path comes back as it was given.
    return length && length < sizeof buffer ? std::string(buffer, length) : path;
}

unsigned long AnsiPathLengthError(const std::string& path)
{
    // The error is read only after the attributes call has failed, since a success need not reset
    // it. A path that is merely missing gives 0.
    return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILENAME_EXCED_RANGE
               ? ERROR_FILENAME_EXCED_RANGE
               : 0;
}

std::vector<std::string> FoldersBelowRoot(const std::string& folder)
{
    std::vector<size_t> separators;
    for (size_t i = 0; i < folder.size(); ++i) {
        if (folder[i] == '\\' || folder[i] == '/')
            separators.push_back(i);
    }
    // Counts the separators that belong to the root; each later one ends a folder. "C:\Juegos\AoK"
    // has them at 2 and 9: the one at 9 yields "C:\Juegos", and the whole string follows as the
    // last folder.
    size_t rootSeparators = 1;  // "C:\"
    // Tested before the plain "\\" below, which this prefix also matches. "\\?\UNC\server\share\"
    // holds six separators up to the end of its root.
    if (folder.rfind("\\\\?\\UNC\\", 0) == 0)
        rootSeparators = 6;
    else if (folder.rfind("\\\\", 0) == 0)
        rootSeparators = 4;  // "\\server\share\" and "\\?\C:\"
    std::vector<std::string> folders;
    for (size_t i = rootSeparators; i < separators.size(); ++i)
        folders.push_back(folder.substr(0, separators[i]));
    // The last folder has no separator after it, so the loop misses it. With a trailing one the
    // loop has already added it. A bare "\\server\share" has 3 separators, fewer than 4, and adds
    // nothing.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/' && separators.size() >= rootSeparators)
        folders.push_back(folder);
    return folders;
}
