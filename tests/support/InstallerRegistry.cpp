// InstallerRegistry.cpp: makes and removes the game installer's registry record.
#include "InstallerRegistry.h"

namespace {

constexpr char kParent[] = "Software\\Microsoft";
// The keys of the record under the parent, each inside the one before; the first is the test's own.
constexpr const char* kRecordKeys[] = {"Microsoft Games", "Microsoft Games\\Age of Empires",
                                       "Microsoft Games\\Age of Empires\\2.0"};
constexpr char kRecord[] = "Software\\Microsoft\\Microsoft Games\\Age of Empires\\2.0";

bool Exists(const char* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

}  // namespace

GameInstallerRecord::GameInstallerRecord()
{
    m_isMade = !Exists("Software\\Microsoft\\Microsoft Games") &&
               RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRecord, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr,
                               &m_key, nullptr) == ERROR_SUCCESS;
}

GameInstallerRecord::~GameInstallerRecord()
{
    if (m_key)
        RegCloseKey(m_key);
    if (!m_isMade)
        return;
    HKEY parent = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kParent, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &parent) == ERROR_SUCCESS) {
        // The keys the record is made of, deepest first: a key goes once it has no subkeys.
        // (RegDeleteTree would do it in one call, but Windows XP, which the 32-bit build
        // targets, lacks it.)
        for (const char* key : {kRecordKeys[2], kRecordKeys[1], kRecordKeys[0]})
            RegDeleteKeyA(parent, key);
        RegCloseKey(parent);
    }
}

void GameInstallerRecord::Set(const char* name, const std::string& value)
{
    if (!m_key)
        return;
    if (value.empty())
        RegDeleteValueA(m_key, name);
    else
        RegSetValueExA(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
}
