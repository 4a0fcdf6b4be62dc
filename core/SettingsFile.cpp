// SettingsFile.cpp: aok.ini through the system's profile functions.
#include "SettingsFile.h"

#include "Errors.h"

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
    if (!WritePrivateProfileStringA(section, key, value.c_str(), m_path.c_str()))
        throw EIniFileException(m_path);
}
