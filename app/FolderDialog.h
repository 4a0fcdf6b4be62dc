// FolderDialog.h: the system's folder browser, modal to the whole program.
#pragma once
#include <windows.h>

#include <string>

// Shows the dialog with openOn (ANSI code page) preselected when it is not empty. On confirm
// sets chosen to the chosen file-system path, as the player sees it, and returns true; on
// cancel, or a choice that is no file-system folder, leaves it and returns false. Throws
// Exception when the system has no folder dialog.
bool RunFolderDialog(HWND owner, const std::wstring& title, const std::string& openOn, std::wstring& chosen);
