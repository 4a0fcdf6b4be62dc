// FolderDialog.h: the system's folder browser, modal to the whole program.
#pragma once
#include <windows.h>

#include <string>

// Shows the dialog with folder preselected when it is not empty. On confirm sets folder to
// the chosen file-system path and returns true; on cancel, or a choice that is no file-system
// folder, leaves it and returns false. Throws Exception when the system has no folder dialog.
bool RunFolderDialog(HWND owner, const std::string& title, std::string& folder);
