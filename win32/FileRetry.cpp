// FileRetry.cpp: telling a held file from a refused one, and trying again.
#include "FileRetry.h"

#include "FolderFiles.h"
#include "Handles.h"
#include "Paths.h"

#include <atomic>

namespace {

constexpr DWORD kRetryPauseMs = 50;

std::atomic<unsigned long> g_heldFilePauses{0};

// Another program has the file open without letting it be deleted or renamed.
bool IsHeldNow(const std::string& path)
{
    FileHandle probe(CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (probe.IsValid())
        return false;
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return true;
    // A deleted file that is still open somewhere keeps its name and refuses everything,
    // even reading its attributes, which rights alone never refuse.
    return error == ERROR_ACCESS_DENIED && GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
           GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace

bool IsHeldByAnotherProgram(DWORD error, std::initializer_list<const std::string*> paths)
{
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return true;
    if (error != ERROR_ACCESS_DENIED)
        return false;
    for (const std::string* path : paths)
        if (IsHeldNow(*path))
            return true;
    return false;
}

DWORD RetryWhileHeld(std::initializer_list<const std::string*> paths, const std::function<DWORD()>& step)
{
    // The wait is counted in pauses, not read off a clock: a 32-bit program that Wine runs
    // through an emulator sees GetTickCount stand still.
    bool isDenialTriedAgain = false;
    for (DWORD waited = 0;; waited += kRetryPauseMs) {
        const DWORD error = step();
        if (!error)
            return 0;
        if (!IsHeldByAnotherProgram(error, paths)) {
            // Nothing holds the files now, but something may have let go between the refusal
            // and the look: one more try tells that apart from a lack of rights.
            if (error != ERROR_ACCESS_DENIED || isDenialTriedAgain)
                return error;
            isDenialTriedAgain = true;
            continue;
        }
        if (waited >= kHeldFileWaitMs)
            return ERROR_SHARING_VIOLATION;
        ++g_heldFilePauses;
        Sleep(kRetryPauseMs);
    }
}

unsigned long HeldFilePauses()
{
    return g_heldFilePauses;
}

const std::string& HeldPathAmong(std::initializer_list<const std::string*> paths)
{
    for (const std::string* path : paths)
        if (IsHeldNow(*path))
            return *path;
    return **paths.begin();
}

DWORD MoveFileRetrying(const std::string& from, const std::string& to, DWORD flags)
{
    return RetryWhileHeld({&from, &to}, [&] {
        return MoveFileExA(from.c_str(), to.c_str(), flags) ? 0 : GetLastError();
    });
}

DWORD DeleteFileRetrying(const std::string& path)
{
    return RetryWhileHeld({&path}, [&] { return DeleteFileA(path.c_str()) ? 0 : GetLastError(); });
}

DWORD DeleteInRetrying(HANDLE folder, const std::string& path)
{
    return RetryWhileHeld({&path}, [&] { return DeleteIn(folder, NameOf(path)); });
}

DWORD RenameInRetrying(HANDLE folder, const std::string& fromPath, const std::string& toPath, bool replaceIfExists)
{
    return RetryWhileHeld({&fromPath, &toPath},
                          [&] { return RenameIn(folder, NameOf(fromPath), NameOf(toPath), replaceIfExists); });
}
