// SideFiles.cpp: names of the files beside a game file.
#include "SideFiles.h"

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
