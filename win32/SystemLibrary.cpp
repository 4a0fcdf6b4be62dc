// SystemLibrary.cpp: the library search limited to the system folder, bound at run time where
// the system has it.
#include "SystemLibrary.h"

#include "BoundFunction.h"

#include <string>

namespace {

// Not declared for Windows XP, which the 32-bit build targets.
constexpr DWORD kSearchSystemFolderOnly = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD directoryFlags);
using SetDllDirectoryFunction = BOOL(WINAPI*)(LPCSTR pathName);

}  // namespace

void LoadLibrariesFromTheSystemOnly()
{
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    SetDefaultDllDirectoriesFunction setDefaultDllDirectories = nullptr;
    if (BindFunction(kernel, "SetDefaultDllDirectories", setDefaultDllDirectories))
        setDefaultDllDirectories(kSearchSystemFolderOnly);
    // XP SP1 and later: "" drops the current folder from the search; the program's own
    // folder stays in it, which is why every library the program loads goes by full path.
    SetDllDirectoryFunction setDllDirectory = nullptr;
    if (BindFunction(kernel, "SetDllDirectoryA", setDllDirectory))
        setDllDirectory("");
}

HMODULE LoadSystemLibrary(const char* name)
{
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    // The library's own imports are then looked for in its folder first: a plain load by full
    // path still takes them from the program's folder on XP, Vista and 7 without the loader
    // update that brought SetDefaultDllDirectories.
    return LoadLibraryExA((std::string(folder, length) + "\\" + name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
