// WindowsVersion.cpp: the program's own Wine version setting, changed for a run and always
// put back.
#include "WindowsVersion.h"

#include <windows.h>

namespace {

constexpr char kProgramKey[] = "Software\\Wine\\AppDefaults\\Trobelin.exe";
constexpr char kVersionValue[] = "Version";
// Not under the screen DPI's key, which is deleted whole when that is put back.
constexpr char kKeptKey[] = "Software\\Trobelin tests, Windows version";
constexpr char kKeptValue[] = "Version before";  // empty: there was no Version value

bool ReadString(const char* key, const char* name, std::string& value)
{
    char buffer[256] = {};
    DWORD size = sizeof buffer;
    if (RegGetValueA(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return false;
    value = buffer;
    return true;
}

bool WriteString(const char* key, const char* name, const std::string& value)
{
    return RegSetKeyValueA(HKEY_CURRENT_USER, key, name, REG_SZ, value.c_str(),
                           static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

// An AppDefaults key left without values and subkeys is removed, as if never made.
void DeleteKeyIfEmpty(const char* key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return;
    DWORD subkeys = 0;
    DWORD values = 0;
    const LSTATUS status = RegQueryInfoKeyA(opened, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                                            nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(opened);
    if (status == ERROR_SUCCESS && subkeys == 0 && values == 0)
        RegDeleteKeyA(HKEY_CURRENT_USER, key);
}

std::string g_reportedVersion;  // Wine's name of the version a living ReportedWindowsVersion set

}  // namespace

std::string ExpectedWindowsVersionNumber()
{
    const struct { const char* name; const char* number; } numbers[] = {
        {"winxp", "5.1"}, {"win7", "6.1"}, {"win8", "6.2"}, {"win81", "6.3"}, {"win10", "10.0"}};
    for (const auto& known : numbers)
        if (g_reportedVersion == known.name)
            return known.number;
    return g_reportedVersion.empty() ? "6.1" : "unknown version " + g_reportedVersion;
}

ReportedWindowsVersion::ReportedWindowsVersion(const std::string& version)
{
    PutBackWindowsVersion();
    std::string before;
    ReadString(kProgramKey, kVersionValue, before);
    m_isSet = WriteString(kKeptKey, kKeptValue, before) && WriteString(kProgramKey, kVersionValue, version);
    if (m_isSet)
        g_reportedVersion = version;
}

ReportedWindowsVersion::~ReportedWindowsVersion()
{
    g_reportedVersion.clear();
    PutBackWindowsVersion();
}

void PutBackWindowsVersion()
{
    std::string before;
    if (!ReadString(kKeptKey, kKeptValue, before))
        return;
    if (before.empty()) {
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kProgramKey, kVersionValue);
        DeleteKeyIfEmpty(kProgramKey);
    } else {
        WriteString(kProgramKey, kVersionValue, before);
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, kKeptKey);
}
