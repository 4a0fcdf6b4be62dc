// PayloadStore.cpp: looks up embedded entries and compares files on disk with them.
#include "PayloadStore.h"

#include "Errors.h"
#include "Handles.h"
#include "ModuleResource.h"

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
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || data.nFileSizeHigh != 0)
        return nullptr;
    // Only entries of the file's size can match, so most files are told apart unread.
    std::vector<PayloadEntry> candidates;
    if (!module)
        module = GetModuleHandleA(nullptr);
    for (const char* name : {kPayload20Exe, kPayload20aExe, kPayloadAddon, kPayloadMarker}) {
        // An entry this image lacks matches nothing.
        const std::optional<std::string_view> bytes = FindResourceBytes(module, name, kPayloadType);
        if (bytes && bytes->size() == data.nFileSizeLow)
            candidates.push_back({name, bytes->data(), static_cast<DWORD>(bytes->size())});
    }
    if (candidates.empty())
        return nullptr;

    // Compared through a view of the file: no copy of a whole executable in memory.
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid())
        return nullptr;
    if (data.nFileSizeLow == 0)
        return candidates.front().name;
    const MappingHandle mapping(CreateFileMappingA(file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    const FileView view(mapping.Get() ? MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0) : nullptr);
    if (!view.Get())
        return nullptr;
    std::erase_if(candidates, [&](const PayloadEntry& entry) {
        return std::memcmp(entry.bytes, view.Get(), entry.size) != 0;
    });
    return candidates.empty() ? nullptr : candidates.front().name;
}
