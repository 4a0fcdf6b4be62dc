// ShellLibrary.cpp: binds each shell and COM function on its own, so a missing one costs
// only the feature that needs it.
#include "ShellLibrary.h"

#include "win32/BoundFunction.h"
#include "win32/SystemLibrary.h"

ShellLibrary ShellLibrary::Bind(HMODULE shell, HMODULE com)
{
    ShellLibrary library;
    BindFunction(shell, "SHBrowseForFolderW", library.BrowseForFolder);
    BindFunction(shell, "SHGetPathFromIDListW", library.PathFromIdList);
    BindFunction(shell, "SHGetMalloc", library.GetMalloc);
    BindFunction(shell, "SHParseDisplayName", library.ParseDisplayName);
    BindFunction(shell, "SHGetDesktopFolder", library.GetDesktopFolder);
    BindFunction(shell, "ShellExecuteA", library.Execute);
    BindFunction(shell, "ShellExecuteExA", library.ExecuteEx);
    BindFunction(com, "CoInitializeEx", library.InitializeCom);
    return library;
}

const ShellLibrary& ShellLibrary::Get()
{
    static const ShellLibrary loaded = [] {
        // Loaded for the rest of the process, as an import would be.
        ShellLibrary library = Bind(LoadSystemLibrary("shell32.dll"), LoadSystemLibrary("ole32.dll"));
        // The folder dialog is a COM component, and the shell's verbs may use COM too:
        // this thread must be in an apartment first.
        if (library.InitializeCom)
            library.InitializeCom(nullptr, COINIT_APARTMENTTHREADED);
        return library;
    }();
    return loaded;
}
