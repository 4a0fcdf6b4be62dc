// TopLevelWindows.cpp: one pass over the desktop's top-level windows.
#include "TopLevelWindows.h"

namespace {

// Finds a process's window by handing the caller's conditions to EnumWindows in a Search, where
// Match stores the first window that meets them all.
struct Search {
    DWORD processId;
    const char* className;
    bool (*accept)(HWND);
    HWND found;
};

BOOL CALLBACK Match(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    // The accept callback runs last, only on windows that passed the other tests.
    if (owner == search->processId && IsWindowVisible(window) &&
        (!search->className || lstrcmpiA(className, search->className) == 0) &&
        (!search->accept || search->accept(window))) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindVisibleTopLevel(DWORD processId, const char* className, bool (*accept)(HWND))
{
    Search search{processId, className, accept, nullptr};
    // The return value is no guide: it is also FALSE when Match stops early on success.
    EnumWindows(Match, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
