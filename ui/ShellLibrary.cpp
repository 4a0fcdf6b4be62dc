// ShellLibrary.cpp
#include "ShellLibrary.h"

namespace {

template <typename Function>
bool Bind(HMODULE library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    return function != nullptr;
}

}  // namespace

const ShellLibrary* ShellLibrary::Get()
{
    static const ShellLibrary* const loaded = [] () -> const ShellLibrary* {
        static ShellLibrary library;
        // Loaded for the rest of the process, as an import would be.
        const HMODULE shell = LoadLibraryA("shell32.dll");
        const HMODULE com = LoadLibraryA("ole32.dll");
        if (!shell || !com)
            return nullptr;
        const bool isBound = Bind(shell, "SHBrowseForFolderA", library.BrowseForFolder) &&
                             Bind(shell, "SHGetPathFromIDListA", library.PathFromIdList) &&
                             Bind(shell, "SHGetMalloc", library.GetMalloc) &&
                             Bind(shell, "SHParseDisplayName", library.ParseDisplayName) &&
                             Bind(shell, "ShellExecuteA", library.Execute) &&
                             Bind(com, "CoInitializeEx", library.InitializeCom);
        if (!isBound)
            return nullptr;
        // The folder dialog is a COM component: this thread must be in an apartment first.
        library.InitializeCom(nullptr, COINIT_APARTMENTTHREADED);
        return &library;
    }();
    return loaded;
}
