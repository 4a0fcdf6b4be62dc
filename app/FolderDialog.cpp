// FolderDialog.cpp: SHBrowseForFolderW, opened on the folder the program means.
#include "FolderDialog.h"

#include "PlayerTexts.h"

#include "window/DisabledWindows.h"
#include "window/ShellItems.h"
#include "window/ShellLibrary.h"

#include "core/Errors.h"
#include "win32/WideText.h"

#include <commctrl.h>

namespace {

// No "insert a disk" prompt for an empty drive while the user browses.
class CriticalErrorsOff {
public:
    CriticalErrorsOff() : m_previous(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
    CriticalErrorsOff(const CriticalErrorsOff&) = delete;
    CriticalErrorsOff& operator=(const CriticalErrorsOff&) = delete;
    ~CriticalErrorsOff() { SetErrorMode(m_previous); }

private:
    UINT m_previous;
};

// The folder the dialog should open on, and the folder its tree has selected so far (from
// its selection notices).
struct Preselection {
    std::string path;  // ANSI code page, as the shell's names are found from it
    std::wstring selected;
};

// The same folder, whatever the case and a trailing separator ("C:\AoK\" is "C:\aok").
bool IsSameFolder(std::wstring first, std::wstring second)
{
    for (std::wstring* path : {&first, &second}) {
        if (path->size() > 3 && (path->back() == L'\\' || path->back() == L'/'))
            path->pop_back();
    }
    return !first.empty() && lstrcmpiW(first.c_str(), second.c_str()) == 0;
}

std::wstring TextOfTreeItem(HWND tree, HTREEITEM item)
{
    wchar_t text[MAX_PATH] = {};
    TVITEMW request{};
    request.mask = TVIF_TEXT;
    request.hItem = item;
    request.pszText = text;
    request.cchTextMax = MAX_PATH;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&request));
    return text;
}

// Walks the tree from the desktop down by the names its items show, opening each folder on
// the way, and selects the last; false when a name is not there.
bool SelectByNames(HWND dialog, const std::vector<std::wstring>& names)
{
    const HWND tree = FindWindowExW(dialog, nullptr, WC_TREEVIEWW, nullptr);
    HTREEITEM item = tree ? TreeView_GetChild(tree, TreeView_GetRoot(tree)) : nullptr;
    for (size_t depth = 0; depth < names.size(); ++depth) {
        while (item && TextOfTreeItem(tree, item) != names[depth])
            item = TreeView_GetNextSibling(tree, item);
        if (!item)
            return false;
        if (depth + 1 < names.size()) {
            TreeView_Expand(tree, item, TVE_EXPAND);
            item = TreeView_GetChild(tree, item);
        }
    }
    return item && TreeView_SelectItem(tree, item) && TreeView_EnsureVisible(tree, item) >= 0;
}

// Selects the folder the dialog should open on. The dialog finds it by comparing item ID
// lists, and Wine compares them byte for byte, the folders' dates included: a folder on the
// way that changed after the tree listed it is not found (on the first dialog of a process
// something on the way changes while the tree is first filled; on a busy machine any
// program writing into Temp or /tmp does), and Wine's tree cannot list a folder twice. So
// when the dialog's own search misses, the tree is walked by the names its items show. The
// dialog's selection notice tells whether the folder is selected.
void SelectPreselection(HWND dialog, Preselection& preselection)
{
    const ItemIdList list = ItemIdListOf(preselection.path);
    if (list.Get())
        SendMessageW(dialog, BFFM_SETSELECTIONW, FALSE, reinterpret_cast<LPARAM>(list.Get()));
    else  // a system without SHParseDisplayName
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(WideFromAnsi(preselection.path).c_str()));
    if (!IsSameFolder(preselection.selected, WideFromAnsi(preselection.path)))
        SelectByNames(dialog, ShellNamesAlong(preselection.path));
}

int CALLBACK OnDialogEvent(HWND dialog, UINT message, LPARAM itemIdList, LPARAM data) noexcept
{
    auto* preselection = reinterpret_cast<Preselection*>(data);
    try {
        if (message == BFFM_SELCHANGED) {
            wchar_t path[MAX_PATH] = {};
            const auto list = reinterpret_cast<LPCITEMIDLIST>(itemIdList);
            preselection->selected = list && ShellLibrary::Get().PathFromIdList(list, path) ? path : L"";
        } else if (message == BFFM_INITIALIZED) {
            SelectPreselection(dialog, *preselection);
        }
    } catch (...) {
        // Out of memory at most: the dialog still works, it only opens elsewhere.
    }
    return 0;
}

}  // namespace

bool RunFolderDialog(HWND owner, const std::wstring& title, const std::string& openOn, std::wstring& chosen)
{
    const ShellLibrary& shell = ShellLibrary::Get();
    // A dialog that cannot open is no answer from the player: it must not read as a cancel.
    if (!shell.CanBrowseForFolders())
        throw ENoFolderDialog();
    wchar_t displayName[MAX_PATH] = {};
    Preselection preselection{openOn, {}};

    BROWSEINFOW browse{};
    browse.hwndOwner = owner;
    browse.pidlRoot = nullptr;
    browse.pszDisplayName = displayName;
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    if (!openOn.empty()) {
        browse.lpfn = OnDialogEvent;
        browse.lParam = reinterpret_cast<LPARAM>(&preselection);
    }

    ItemIdList answer;
    {
        DisabledWindows disabled;
        CriticalErrorsOff noPrompts;
        *answer.Put() = shell.BrowseForFolder(&browse);
    }
    if (!answer.Get())
        return false;
    wchar_t path[MAX_PATH] = {};
    if (!shell.PathFromIdList(answer.Get(), path))
        return false;
    chosen = path;
    return true;
}
