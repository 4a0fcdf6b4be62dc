// ShellLibrary.h: the shell and COM functions the program needs, loaded on first use.
// Linking shell32 and ole32 directly would load them, and start COM, at every start-up;
// most runs never open the folder dialog or a web link.
#pragma once
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

// Each function is bound on its own and is null where the system lacks it; every use asks
// only for the functions it calls, so one missing export disables one feature, not all.
class ShellLibrary {
public:
    // Loads the libraries once; never null.
    static const ShellLibrary& Get();
    // Binds from the given modules (either may be null), for the program and for tests.
    static ShellLibrary Bind(HMODULE shell, HMODULE com);

    // The folder dialog and turning its answer into a path.
    bool CanBrowseForFolders() const { return BrowseForFolder && PathFromIdList && GetMalloc && InitializeCom; }
    // Preselecting a folder by item ID list; without it the dialog preselects by path text.
    bool CanParseDisplayNames() const { return ParseDisplayName && GetMalloc; }
    // Finding a folder in the dialog's tree by the names it shows.
    bool CanNameFolders() const { return CanParseDisplayNames() && GetDesktopFolder; }
    bool CanOpenAddresses() const { return Execute != nullptr; }
    bool CanStartElevated() const { return ExecuteEx != nullptr; }

    // The folder dialog is a Unicode one: its title and the folder chosen are the player's texts.
    decltype(&::SHBrowseForFolderW) BrowseForFolder = nullptr;
    decltype(&::SHGetPathFromIDListW) PathFromIdList = nullptr;
    decltype(&::SHGetMalloc) GetMalloc = nullptr;
    decltype(&::SHParseDisplayName) ParseDisplayName = nullptr;
    decltype(&::SHGetDesktopFolder) GetDesktopFolder = nullptr;
    decltype(&::ShellExecuteA) Execute = nullptr;
    decltype(&::ShellExecuteExA) ExecuteEx = nullptr;
    decltype(&::CoInitializeEx) InitializeCom = nullptr;
};
