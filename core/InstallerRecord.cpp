// InstallerRecord.cpp: reads the game's installation record from the registry.
#include "InstallerRecord.h"

#include "GameFolder.h"
#include "win32/BoundFunction.h"
#include "win32/Handles.h"
#include "win32/Paths.h"

#include <windows.h>

namespace {

constexpr char kGameKey[] = "Software\\Microsoft\\Microsoft Games\\Age of Empires\\2.0";

// advapi32's registry functions, loaded on use: only "Cambiar" asks, and rarely.
struct RegistryFunctions {
    decltype(&::RegOpenKeyExA) OpenKey = nullptr;
    decltype(&::RegQueryValueExA) QueryValue = nullptr;
};

bool LoadRegistryFunctions(RegistryFunctions& functions)
{
    return BindAdvapi32Functions("RegOpenKeyExA", functions.OpenKey, "RegQueryValueExA", functions.QueryValue);
}

std::string ReadText(const RegistryFunctions& functions, HKEY key, const char* name)
{
    char value[MAX_PATH * 2] = {};
    DWORD type = 0;
    DWORD size = sizeof value - 1;  // room for the terminator a stored value may lack
    if (functions.QueryValue(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    return std::string(value);  // ends at the first terminator
}

}  // namespace

std::string GameFolderFromInstaller()
{
    RegistryFunctions functions;
    if (!LoadRegistryFunctions(functions))
        return {};
    HKEY opened = nullptr;
    // The game is a 32-bit program: on 64-bit Windows its installer wrote the 32-bit view.
    // 32-bit Windows ignores KEY_WOW64_32KEY (from XP on; only Windows 2000 refuses it).
    if (functions.OpenKey(HKEY_LOCAL_MACHINE, kGameKey, 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &opened) != ERROR_SUCCESS)
        return {};
    const RegistryKey key(opened);
    std::string folder = ReadText(functions, key.Get(), "InstallationDirectory");
    if (folder.empty()) {
        const std::string exePath = ReadText(functions, key.Get(), "EXE Path");
        const size_t cut = exePath.find_last_of("\\/");
        if (cut != std::string::npos)
            folder = exePath.substr(0, cut);
    }
    folder = WithoutSeparator(folder);
    return GameFolder::FromDirectory(folder).HoldsGame() ? folder : std::string();
}
