// PayloadStore.cpp: looks up embedded entries and compares files on disk with them.
#include "PayloadStore.h"

#include "Errors.h"
#include "Handles.h"

#include <cstring>
#include <vector>

PayloadEntry FindPayloadEntry(const char* resourceType, const char* resourceName, HMODULE module)
{
    if (!module)
        module = GetModuleHandleA(nullptr);
    const HRSRC resource = FindResourceA(module, resourceName, resourceType);
    const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    if (!loaded)
        throw EResNotFound(resourceName);
    return {resourceName, LockResource(loaded), SizeofResource(module, resource)};
}

const char* FindMatchingEntry(const std::string& path, HMODULE module)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || data.nFileSizeHigh != 0)
        return nullptr;
    // Only entries of the file's size can match, so most files are told apart unread.
    std::vector<PayloadEntry> candidates;
    for (const char* name : {kPayload20Exe, kPayload20aExe, kPayloadAddon, kPayloadMarker}) {
        try {
            const PayloadEntry entry = FindPayloadEntry(kPayloadType, name, module);
            if (entry.size == data.nFileSizeLow)
                candidates.push_back(entry);
        } catch (const EResNotFound&) {
            // an entry this image lacks matches nothing
        }
    }
    if (candidates.empty())
        return nullptr;

    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.IsValid())
        return nullptr;
    std::vector<char> chunk(64 * 1024);
    for (DWORD offset = 0; offset < data.nFileSizeLow && !candidates.empty();) {
        DWORD read = 0;
        if (!ReadFile(file.Get(), chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr) || read == 0)
            return nullptr;
        std::erase_if(candidates, [&](const PayloadEntry& entry) {
            return read > entry.size - offset ||
                   std::memcmp(static_cast<const char*>(entry.bytes) + offset, chunk.data(), read) != 0;
        });
        offset += read;
    }
    return candidates.empty() ? nullptr : candidates.front().name;
}
