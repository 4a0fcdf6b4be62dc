// VirtualStore.cpp: the virtualised copy of a file in a protected folder.
#include "VirtualStore.h"

#include "Errors.h"
#include "win32/FileRetry.h"
#include "win32/Paths.h"

#include <windows.h>

namespace {

std::string EnvironmentValue(const char* name)
{
    char buffer[MAX_PATH * 2];
    const DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    return length && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

// True when path lies inside folder (or is it), compared without regard to case.
bool IsInside(const std::string& path, std::string folder)
{
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    if (folder.empty() || path.size() < folder.size())
        return false;
    if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path.c_str(), static_cast<int>(folder.size()),
                       folder.c_str(), static_cast<int>(folder.size())) != CSTR_EQUAL)
        return false;
    return path.size() == folder.size() || path[folder.size()] == '\\' || path[folder.size()] == '/';
}

}  // namespace

std::string VirtualStorePathOf(const std::string& path)
{
    // Windows XP has no virtualisation, and no LOCALAPPDATA variable either.
    const std::string localAppData = EnvironmentValue("LOCALAPPDATA");
    const std::string full = FullPathOf(path);
    if (localAppData.empty() || full.size() < 3 || full[1] != ':' || full[2] != '\\')
        return {};
    // The folders Windows virtualises, as the system names them for this user.
    for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "SystemRoot", "ProgramData"}) {
        const std::string folder = EnvironmentValue(name);
        if (!folder.empty() && IsInside(full, folder)) {
            std::string store = localAppData;
            if (store.back() != '\\')
                store += '\\';
            return store + "VirtualStore" + full.substr(2);
        }
    }
    return {};
}

namespace {

// Not a side file's name: the switch takes those away before it starts.
std::string SetAsidePathOf(const std::string& shadowPath)
{
    return shadowPath + ".trobelin";
}

}  // namespace

VirtualStoreCopyAside::VirtualStoreCopyAside(const std::string& shadowPath) : m_shadowPath(shadowPath)
{
    if (shadowPath.empty())
        return;
    PutBackCopySetAside(shadowPath);
    if (!FileExists(shadowPath))
        return;
    const std::string kept = SetAsidePathOf(shadowPath);
    if (const DWORD error = MoveFileRetrying(shadowPath, kept, MOVEFILE_WRITE_THROUGH))
        throw EFDeleteError(FullPathOf(shadowPath), error);
    m_keptPath = kept;
}

void PutBackCopySetAside(const std::string& shadowPath) noexcept
{
    if (shadowPath.empty())
        return;
    const std::string kept = SetAsidePathOf(shadowPath);
    const DWORD attributes = GetFileAttributesA(kept.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return;
    if (FileExists(shadowPath))
        DeleteFileRetrying(kept);
    else
        MoveFileRetrying(kept, shadowPath, MOVEFILE_WRITE_THROUGH);
}

VirtualStoreCopyAside::~VirtualStoreCopyAside()
{
    if (!m_keptPath.empty())
        MoveFileRetrying(m_keptPath, m_shadowPath, MOVEFILE_WRITE_THROUGH);
}

void VirtualStoreCopyAside::Commit()
{
    if (!m_keptPath.empty())
        DeleteFileRetrying(m_keptPath);
    m_keptPath.clear();
}
