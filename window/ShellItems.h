// ShellItems.h: folders as the shell names them: item ID lists made from a path, and the
// names the shell shows for each folder on the way to one.
#pragma once
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

// An item ID list freed with the shell's allocator.
class ItemIdList {
public:
    explicit ItemIdList(LPITEMIDLIST list = nullptr) : m_list(list) {}
    ItemIdList(ItemIdList&& other) noexcept : m_list(other.m_list) { other.m_list = nullptr; }
    ItemIdList(const ItemIdList&) = delete;
    ItemIdList& operator=(const ItemIdList&) = delete;
    ~ItemIdList();
    LPITEMIDLIST Get() const { return m_list; }
    LPITEMIDLIST* Put() { return &m_list; }

private:
    LPITEMIDLIST m_list;
};

// The item ID list of a path (ANSI code page); empty when it cannot be made, or where the
// system cannot parse names.
ItemIdList ItemIdListOf(const std::string& path);

// The shell's names of the folders from the desktop down to path, as a folder tree shows
// them (for C:\Juegos\AoK under Windows: "My Computer", "Local Disk (C:)", "Juegos",
// "AoK", in the system's language); empty when the path or a name cannot be had.
std::vector<std::wstring> ShellNamesAlong(const std::string& path);
