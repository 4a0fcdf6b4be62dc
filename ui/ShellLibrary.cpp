// ShellLibrary.cpp: binds each shell and COM function on its own, so a missing one costs
// only the feature that needs it.
#include "ShellLibrary.h"

namespace {

template <typename Function>
void BindOne(HMODULE library, const char* name, Function& function)
{
    function = library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

}  // namespace

ShellLibrary ShellLibrary::Bind(HMODULE shell, HMODULE com)
{
    ShellLibrary library;
    BindOne(shell, "SHBrowseForFolderA", library.BrowseForFolder);
    BindOne(shell, "SHGetPathFromIDListA", library.PathFromIdList);
    BindOne(shell, "SHGetMalloc", library.GetMalloc);
    BindOne(shell, "SHParseDisplayName", library.ParseDisplayName);
    BindOne(shell, "ShellExecuteA", library.Execute);
    BindOne(shell, "ShellExecuteExA", library.ExecuteEx);
    BindOne(com, "CoInitializeEx", library.InitializeCom);
    return library;
}

const ShellLibrary& ShellLibrary::Get()
{
    static const ShellLibrary loaded = [] {
        // Loaded for the rest of the process, as an import would be.
        ShellLibrary library = Bind(LoadLibraryA("shell32.dll"), LoadLibraryA("ole32.dll"));
        // The folder dialog is a COM component, and the shell's verbs may use COM too:
        // this thread must be in an apartment first.
        if (library.InitializeCom)
            library.InitializeCom(nullptr, COINIT_APARTMENTTHREADED);
        return library;
    }();
    return loaded;
}
