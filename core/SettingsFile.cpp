// SettingsFile.cpp: aok.ini through the system's profile functions.
#include "SettingsFile.h"

#include "Errors.h"
#include "SwitchLock.h"
#include "win32/Handles.h"
#include "win32/HeldFolderPath.h"
#include "win32/FolderFiles.h"
#include "win32/Paths.h"
#include "win32/ProcessRights.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include <windows.h>

namespace {

constexpr DWORD kReadBufferSize = 2048;  // values longer than 2,047 characters are cut
constexpr DWORD kLargestFileRewritten = 64 * 1024;  // ours holds one short line

std::string_view Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IsSameName(std::string_view name, const char* wanted)
{
    return name.size() == std::strlen(wanted) && _strnicmp(name.data(), wanted, name.size()) == 0;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append("\r\n");
    return text;
}

// The file's text with key set to value in section, as the profile functions write it: the
// key's line replaced, or added after the section's last line, or the section added at the
// end. Lines end in CR LF.
std::string WithValueSet(std::string_view text, const char* section, const char* key, const std::string& value)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    const std::string keyLine = std::string(key) + "=" + value;
    std::optional<size_t> lastOfSection;  // once the section is found
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        if (!line.empty() && line.front() == '[') {
            if (lastOfSection)
                break;  // the next section: the key is not in ours
            const size_t close = line.find(']');
            if (close != std::string_view::npos && IsSameName(Trimmed(line.substr(1, close - 1)), section))
                lastOfSection = i;
            continue;
        }
        if (!lastOfSection)
            continue;
        const size_t equals = line.find('=');
        if (equals != std::string_view::npos && IsSameName(Trimmed(line.substr(0, equals)), key)) {
            lines[i] = keyLine;
            return Joined(lines);
        }
        if (!line.empty())
            lastOfSection = i;
    }
    if (lastOfSection) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*lastOfSection) + 1, keyLine);
    } else {
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(keyLine);
    }
    return Joined(lines);
}

// aok.ini as a file of this name alone, reached through the handle of its folder: the one
// there, or a new one. Checked on its handle, which the write then goes through, so that
// nothing put at the name after the look can take the write elsewhere.
FileHandle OpenCheckedSettingsFile(const std::string& fullPath)
{
    constexpr DWORD kAccess = GENERIC_READ | GENERIC_WRITE;
    FileHandle folder, file;
    DWORD error = OpenFolder(FolderOf(fullPath), folder);
    if (!error) {
        error = OpenFileIn(folder.Get(), NameOf(fullPath), kAccess, FILE_SHARE_READ, FileCheck::OneName, file);
        if (error == ERROR_FILE_NOT_FOUND)
            error = CreateOnlyNewFileIn(folder.Get(), NameOf(fullPath), kAccess, FILE_SHARE_READ,
                                        FILE_ATTRIBUTE_NORMAL, file);
    }
    if (error == kErrorLinkAtName)
        throw ELinkRefused(fullPath);
    if (error == kErrorFileWithOtherNames)
        throw EOtherNameRefused(fullPath);
    return file;
}

// False where the file is not one this program writes by hand: too large, or in UTF-16,
// which the profile functions keep as such.
bool RewriteThroughHandle(HANDLE file, const char* section, const char* key, const std::string& value)
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart > kLargestFileRewritten)
        return false;
    std::string text(static_cast<size_t>(size.QuadPart), '\0');
    DWORD count = 0;
    if (!ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &count, nullptr) || count != text.size())
        return false;
    if (text.size() >= 2 && (static_cast<unsigned char>(text[0]) == 0xFF || static_cast<unsigned char>(text[0]) == 0xFE))
        return false;
    const std::string written = WithValueSet(text, section, key, value);
    LARGE_INTEGER start{};
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) &&
           WriteFile(file, written.data(), static_cast<DWORD>(written.size()), &count, nullptr) &&
           count == written.size() && SetEndOfFile(file) && FlushFileBuffers(file);
}

}  // namespace

SettingsFile::~SettingsFile()
{
    // All-null arguments flush the cached copy of this file to disk. The result says nothing
    // useful (it is FALSE even when the flush worked), so it is not looked at.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_path.c_str());
}

std::string SettingsFile::Read(const char* section, const char* key, const char* defaultValue) const
{
    char buffer[kReadBufferSize];
    const DWORD length = GetPrivateProfileStringA(section, key, defaultValue, buffer, kReadBufferSize, m_path.c_str());
    return std::string(buffer, length);
}

void SettingsFile::Write(const char* section, const char* key, const std::string& value)
{
    // aok.ini lies beside the program, often where any of the player's programs can write
    // (Downloads): run as administrator, the program would otherwise write its line into
    // whatever file a link or a second name there leads to. Its folders are held while it
    // writes, so that none can be swapped for a link after the look, and the file is written
    // through its own checked handle, not by its name.
    std::optional<HeldFolderPath> heldPath;
    if (HasRightsBeyondThePlayer()) {
        const std::string fullPath = FullPathOf(m_path);
        heldPath.emplace(FolderOf(fullPath));
        if (!heldPath->IsHeld())
            throw EIniFileException(m_path);
        RefuseLinksAndOtherNames({fullPath});
        // And then written through a handle checked again, not by its name.
        const FileHandle file = OpenCheckedSettingsFile(fullPath);
        if (!file.IsValid() || !RewriteThroughHandle(file.Get(), section, key, value))
            throw EIniFileException(m_path);
        return;
    }
    if (!WritePrivateProfileStringA(section, key, value.c_str(), m_path.c_str()))
        throw EIniFileException(m_path);
}
