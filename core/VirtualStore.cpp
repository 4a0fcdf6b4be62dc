// VirtualStore.cpp: the virtualised copy of a file in a protected folder.
#include "VirtualStore.h"

#include "Errors.h"
#include "win32/FileRetry.h"
#include "win32/FolderFiles.h"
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
    return FullPathOf(shadowPath) + ".trobelin";
}

bool IsFileAt(HANDLE folder, const std::string& name)
{
    DWORD attributes = 0;
    return !ReadAttributesAt(folder, name, attributes) && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Each step is tried again while another program holds the file for a moment.
void PutBackCopySetAsideIn(HANDLE folder, const std::string& shadowPath)
{
    const std::string kept = SetAsidePathOf(shadowPath);
    if (!IsFileAt(folder, NameOf(kept)))
        return;
    if (IsFileAt(folder, NameOf(shadowPath)))
        DeleteInRetrying(folder, kept);
    else
        RenameInRetrying(folder, kept, FullPathOf(shadowPath), false);
}

}  // namespace

VirtualStoreCopyAside::VirtualStoreCopyAside(const std::string& shadowPath) : m_shadowPath(shadowPath)
{
    // The copy's folder is reached through its handle from here on; no folder, no copy.
    if (shadowPath.empty() || OpenFolder(FolderOf(FullPathOf(shadowPath)), m_folder))
        return;
    PutBackCopySetAsideIn(m_folder.Get(), shadowPath);
    if (!IsFileAt(m_folder.Get(), NameOf(shadowPath)))
        return;
    const std::string kept = SetAsidePathOf(shadowPath);
    if (const DWORD error = RenameInRetrying(m_folder.Get(), FullPathOf(shadowPath), kept, false))
        throw EFDeleteError(FullPathOf(shadowPath), error);
    m_keptPath = kept;
}

void PutBackCopySetAside(const std::string& shadowPath) noexcept
{
    FileHandle folder;
    if (shadowPath.empty() || OpenFolder(FolderOf(FullPathOf(shadowPath)), folder))
        return;
    PutBackCopySetAsideIn(folder.Get(), shadowPath);
}

VirtualStoreCopyAside::~VirtualStoreCopyAside()
{
    if (!m_keptPath.empty())
        RenameInRetrying(m_folder.Get(), m_keptPath, FullPathOf(m_shadowPath), false);
}

void VirtualStoreCopyAside::Commit()
{
    if (!m_keptPath.empty())
        DeleteInRetrying(m_folder.Get(), m_keptPath);
    m_keptPath.clear();
}
