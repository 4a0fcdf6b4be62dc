// ShellLibrary.h: the shell and COM functions the program needs, loaded on first use.
// Linking shell32 and ole32 directly would load them, and start COM, at every start-up;
// most runs never open the folder dialog or a web link.
#pragma once
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

class ShellLibrary {
public:
    // Loads the libraries once; false if the system lacks them.
    static const ShellLibrary* Get();

    decltype(&::SHBrowseForFolderA) BrowseForFolder = nullptr;
    decltype(&::SHGetPathFromIDListA) PathFromIdList = nullptr;
    decltype(&::SHGetMalloc) GetMalloc = nullptr;
    decltype(&::SHParseDisplayName) ParseDisplayName = nullptr;
    decltype(&::ShellExecuteA) Execute = nullptr;
    decltype(&::CoInitializeEx) InitializeCom = nullptr;
};
