// SideFiles.cpp: names of the files beside a game file.
#include "SideFiles.h"

#include <windows.h>

namespace {

std::string WithLastCharacter(const std::string& gameFilePath, char last)
{
    std::string path = gameFilePath;
    path.back() = last;
    return path;
}

}  // namespace

std::string PreparedPathFor(const std::string& gameFilePath) { return WithLastCharacter(gameFilePath, '~'); }
std::string KeptPathFor(const std::string& gameFilePath) { return WithLastCharacter(gameFilePath, '!'); }
std::string BackupCopyPathFor(const std::string& gameFilePath) { return WithLastCharacter(gameFilePath, '#'); }
std::string BackupPathFor(const std::string& gameFilePath) { return gameFilePath + ".bak"; }

std::string FolderOf(const std::string& path)
{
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
    return length && length < sizeof buffer ? std::string(buffer, length) : path;
}
