// PayloadStore.cpp: looks up embedded entries and compares files on disk with them.
#include "PayloadStore.h"

#include "Errors.h"
#include "win32/FolderFiles.h"
#include "win32/Handles.h"
#include "win32/ModuleResource.h"
#include "win32/Paths.h"

#include <algorithm>
#include <cstring>
#include <vector>

PayloadEntry FindPayloadEntry(const char* resourceType, const char* resourceName, HMODULE module)
{
    if (!module)
        module = GetModuleHandleA(nullptr);
    const std::optional<std::string_view> bytes = FindResourceBytes(module, resourceName, resourceType);
    if (!bytes)
        throw EResNotFound(resourceName);
    return {resourceName, bytes->data(), static_cast<DWORD>(bytes->size())};
}

const char* FindMatchingEntry(const std::string& path, HMODULE module)
{
    // Through its folder's handle, and never through a link at the name.
    FileHandle folder, file;
    if (OpenFolder(FolderOf(FullPathOf(path)), folder) ||
        OpenFileIn(folder.Get(), NameOf(path), GENERIC_READ, FILE_SHARE_READ, FileCheck::Itself, file))
        return nullptr;
    return MatchingEntryOf(file.Get(), module).value_or(nullptr);
}

std::optional<const char*> MatchingEntryOf(HANDLE file, HMODULE module)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info))
        return std::nullopt;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || info.nFileSizeHigh != 0)
        return nullptr;
    // Only entries of the file's size can match, so most files are told apart unread. The
    // size is the open file's own, not one read before it was opened.
    std::vector<PayloadEntry> candidates;
    if (!module)
        module = GetModuleHandleA(nullptr);
    for (const char* name : {kPayload20Exe, kPayload20aExe, kPayloadAddon, kPayloadMarker}) {
        // An entry this image lacks matches nothing.
        const std::optional<std::string_view> bytes = FindResourceBytes(module, name, kPayloadType);
        if (bytes && bytes->size() == info.nFileSizeLow)
            candidates.push_back({name, bytes->data(), static_cast<DWORD>(bytes->size())});
    }

    // Read through the handle in pieces, not through a view: a file that another program
    // shortens meanwhile, or whose drive goes away, then gives a read error here instead of
    // an access violation. It measured no slower.
    std::vector<char> chunk(64 * 1024);
    for (DWORD offset = 0; offset < info.nFileSizeLow && !candidates.empty();) {
        const DWORD wanted = std::min<DWORD>(static_cast<DWORD>(chunk.size()), info.nFileSizeLow - offset);
        DWORD read = 0;
        if (!ReadFile(file, chunk.data(), wanted, &read, nullptr) || read != wanted)
            return std::nullopt;  // changed under the reader: it cannot tell
        std::erase_if(candidates, [&](const PayloadEntry& entry) {
            return std::memcmp(static_cast<const char*>(entry.bytes) + offset, chunk.data(), read) != 0;
        });
        offset += read;
    }
    return candidates.empty() ? nullptr : candidates.front().name;
}
