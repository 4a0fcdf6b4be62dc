// SideFiles.cpp: names of the files beside a game file.
#include "SideFiles.h"

#include "SwitchJournal.h"
#include "SwitchLock.h"
#include "win32/Paths.h"

#include <windows.h>

namespace {

// Swaps one character, so "age.dll" becomes "age.dl~" at the same length. The path must not be
// empty, as back() needs a character, and two game files differing only in their last character
// would share side names.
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

std::string BackupPathNumbered(const std::string& gameFilePath, int number)
{
    // The first copy carries no number: 1 gives "age.dll.bak", 2 gives "age.dll.2.bak".
    return number == 1 ? BackupPathFor(gameFilePath) : gameFilePath + "." + std::to_string(number) + ".bak";
}

int BackupNumberOf(const std::string& gameFileName, const std::string& name)
{
    // Compared with each name the copies can have, so "0" padding, signs or a folder in
    // front never pass.
    for (int number = 1; number <= kMaxBackupNumber; ++number) {
        // lstrcmpiA returns 0 for names equal but for case, so "AGE.DLL.2.BAK" yields 2 for
        // "age.dll".
        if (lstrcmpiA(BackupPathNumbered(gameFileName, number).c_str(), name.c_str()) == 0)
            return number;
    }
    return 0;
}

std::vector<std::string> NamesASwitchWrites(const std::vector<std::string>& gameFiles)
{
    if (gameFiles.empty())
        return {};
    // Made absolute first, so a bare file name still yields a folder for the journal and the lock;
    // the game files' own names are listed as given.
    const std::string folder = FolderOf(FullPathOf(gameFiles.front()));
    std::vector<std::string> names = {JournalPathFor(folder), LockFilePathFor(folder)};
    for (const std::string& gameFile : gameFiles) {
        for (const std::string& name : {gameFile, BackupPathFor(gameFile), PreparedPathFor(gameFile),
                                        KeptPathFor(gameFile), BackupCopyPathFor(gameFile)})
            names.push_back(name);
    }
    return names;
}
