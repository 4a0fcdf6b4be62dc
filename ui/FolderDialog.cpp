// FolderDialog.cpp: SHBrowseForFolderA with the previous choice preselected.
#include "FolderDialog.h"

#include "DisabledWindows.h"
#include "ShellLibrary.h"

#include "../core/Errors.h"

namespace {

// No "insert a disk" prompt for an empty drive while the user browses.
class CriticalErrorsOff {
public:
    // SetErrorMode replaces the mode of the whole process and returns the old one, which the
    // destructor puts back. Nested objects therefore have to end in reverse order.
    CriticalErrorsOff() : m_previous(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
    CriticalErrorsOff(const CriticalErrorsOff&) = delete;
    CriticalErrorsOff& operator=(const CriticalErrorsOff&) = delete;
    ~CriticalErrorsOff() { SetErrorMode(m_previous); }

private:
    UINT m_previous;
};

// An item ID list freed with the shell's allocator.
class ItemIdList {
public:
    explicit ItemIdList(LPITEMIDLIST list = nullptr) : m_list(list) {}
    // The source is left null, so only one of the two frees the list.
    ItemIdList(ItemIdList&& other) noexcept : m_list(other.m_list) { other.m_list = nullptr; }
    ItemIdList(const ItemIdList&) = delete;
    ItemIdList& operator=(const ItemIdList&) = delete;
    ~ItemIdList()
    {
        IMalloc* allocator = nullptr;
        if (m_list && SUCCEEDED(ShellLibrary::Get().GetMalloc(&allocator))) {
            allocator->Free(m_list);
            allocator->Release();
        }
    }
    LPITEMIDLIST Get() const { return m_list; }
    // Lets a shell function write the list straight into this owner. Use it only while the owner
    // is empty, as the overwritten pointer would not be freed.
    LPITEMIDLIST* Put() { return &m_list; }

private:
    LPITEMIDLIST m_list;
};

// Owns neither pointer: the path and the list must both outlive the dialog that reads them.
struct Preselection {
    const std::string* path;
    LPCITEMIDLIST list;  // preferred: selecting by path text fails for some drives
};

// The dialog calls this while BrowseForFolder is still running, with browse.lParam as data. The
// selection can be set only once the dialog reports that it is initialized.
int CALLBACK SelectOnInitialized(HWND dialog, UINT message, LPARAM, LPARAM data) noexcept
{
    if (message == BFFM_INITIALIZED) {
        const auto* preselection = reinterpret_cast<const Preselection*>(data);
        // The WPARAM tells the dialog how to read the LPARAM: FALSE for an item ID list, TRUE for
        // path text.
        if (preselection->list)
            SendMessageA(dialog, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(preselection->list));
        else
            SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(preselection->path->c_str()));
    }
    return 0;
}

// Returns an empty owner when the path cannot be parsed, which sends SelectOnInitialized to the
// path text.
ItemIdList ParsePath(const std::string& path)
{
    ItemIdList list;
    if (!ShellLibrary::Get().CanParseDisplayNames())
        return list;  // preselected by path text instead
    // The length -1 makes the count include the closing null: "C:\AoK" has 6 characters and gives
    // 7. A result of 0 means the conversion failed.
    const int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (length > 0) {
        std::wstring wide(static_cast<size_t>(length), L'\0');
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), length);
        ShellLibrary::Get().ParseDisplayName(wide.c_str(), nullptr, list.Put(), 0, nullptr);
    }
    return list;
}

}  // namespace

// Changes folder only when it returns true; a cancel leaves the previous choice as it was.
bool RunFolderDialog(HWND owner, const std::string& title, std::string& folder)
{
    const ShellLibrary& shell = ShellLibrary::Get();
    // A dialog that cannot open is no answer from the player: it must not read as a cancel.
    if (!shell.CanBrowseForFolders())
        throw Exception("No se puede abrir el di\xe1logo de carpetas de Windows");
    char displayName[MAX_PATH] = {};
    ItemIdList initial = folder.empty() ? ItemIdList() : ParsePath(folder);
    Preselection preselection{&folder, initial.Get()};

    BROWSEINFOA browse{};
    browse.hwndOwner = owner;
    browse.pidlRoot = nullptr;
    browse.pszDisplayName = displayName;
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    // Without a previous folder no callback is set, and the dialog opens at its default place.
    if (!folder.empty()) {
        browse.lpfn = SelectOnInitialized;
        browse.lParam = reinterpret_cast<LPARAM>(&preselection);
    }

    ItemIdList chosen;
    {
        // Both guards last exactly as long as the dialog; chosen is declared outside the block
        // because it is still needed afterwards.
        DisabledWindows disabled;
        CriticalErrorsOff noPrompts;
        *chosen.Put() = shell.BrowseForFolder(&browse);
    }
    if (!chosen.Get())
        return false;
    char path[MAX_PATH] = {};
    // An item without a file system path counts as no choice.
    if (!shell.PathFromIdList(chosen.Get(), path))
        return false;
    folder = path;
    return true;
}
