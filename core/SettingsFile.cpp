// SettingsFile.cpp: aok.ini through the system's profile functions.
#include "SettingsFile.h"

#include "Errors.h"
#include "win32/HeldFolderPath.h"
#include "win32/LinkGuard.h"
#include "win32/Paths.h"
#include "win32/ProcessRights.h"

#include <optional>

#include <windows.h>

namespace {
constexpr DWORD kReadBufferSize = 2048;  // values longer than 2,047 characters are cut
}

SettingsFile::~SettingsFile()
{
    // All-null arguments flush the cached copy of this file to disk. The result says nothing
    // useful (it is FALSE even when the flush worked), so it is not looked at.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_path.c_str());
}

std::string SettingsFile::Read(const char* section, const char* key, const char* defaultValue) const
{
    char buffer[kReadBufferSize];
    const DWORD length = GetPrivateProfileStringA(section, key, defaultValue, buffer, kReadBufferSize, m_path.c_str());
    return std::string(buffer, length);
}

void SettingsFile::Write(const char* section, const char* key, const std::string& value)
{
    // aok.ini lies beside the program, often where any of the player's programs can write
    // (Downloads): run as administrator, the program would otherwise write its line into
    // whatever file a link or a second name there leads to. Its folders are held while it
    // writes, so that none can be swapped for a link after the look.
    std::optional<HeldFolderPath> heldPath;
    if (HasRightsBeyondThePlayer()) {
        const std::string fullPath = FullPathOf(m_path);
        heldPath.emplace(FolderOf(fullPath));
        if (!heldPath->IsHeld())
            throw EIniFileException(m_path);
        if (const std::optional<std::string> link = FindRedirectingLink({fullPath}))
            throw ELinkRefused(*link);
        if (const std::optional<std::string> file = FindFileWithOtherNames({fullPath}))
            throw EOtherNameRefused(*file);
    }
    if (!WritePrivateProfileStringA(section, key, value.c_str(), m_path.c_str()))
        throw EIniFileException(m_path);
}
