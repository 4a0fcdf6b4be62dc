// Files.cpp: reading, writing and listing real files for tests.
#include "Files.h"

#include "core/LoadSettings.h"
#include "win32/ModuleResource.h"

#include <algorithm>
#include <stdexcept>

// These helpers work on the real disk through Win32 calls and hand back plain strings, maps and
// numbers that a test can compare. FolderContents reads a folder's files with ReadBytes, and
// FolderHolds and HoldsBytes set such results against what the test expects. A file that cannot be
// opened becomes a marker text instead of an error, so it shows up as a difference. Other helpers
// make folders of a chosen path length, hold files mapped, and read resources out of program
// images.
std::string ReadBytes(const std::string& path, DWORD limit)
{
    // Past MAX_PATH only the wide functions with the long-path prefix reach a file.
    const std::wstring longPath = L"\\\\?\\" + std::wstring(path.begin(), path.end());  // the tests' paths are ASCII
    // A path that already starts with two backslashes goes to CreateFileA as it is, whatever its
    // length, because the prefix cannot simply be put before it.
    const HANDLE file = path.size() < MAX_PATH || path.rfind("\\\\", 0) == 0
                            ? CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, 0, nullptr)
                            : CreateFileW(longPath.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                          0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    // The limit caps the read: a 10-byte file with a limit of 4 gives its first 4 bytes.
    std::string bytes(std::min(GetFileSize(file, nullptr), limit), '\0');
    DWORD read = 0;
    if (!bytes.empty())
        ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    // Cut to what really arrived, so a failed read gives an empty string and not a run of zeros.
    bytes.resize(read);
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // Replaces a file that is already there; sharing nothing, it fails while another handle has
    // the file open for reading or writing.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot write " + path);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::map<std::string, std::string> FolderContents(const std::string& folder)
{
    std::map<std::string, std::string> contents;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return contents;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        // Subfolders are marked, not entered, so a comparison does not see what they hold.
        contents[name] = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? "<folder>" : ReadBytes(folder + "\\" + name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return contents;
}

// Gives sizes, not contents: a file a.txt holding "abc" becomes "a.txt (3) ". FolderHolds relies
// on the space at the end to part the list from its next words.
std::string NamesIn(const std::map<std::string, std::string>& contents)
{
    std::string names;
    for (const auto& [name, bytes] : contents)
        names += name + " (" + std::to_string(bytes.size()) + ") ";
    return names;
}

DWORD AttributesOf(const std::string& path)
{
    return GetFileAttributesA(path.c_str());
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

ULONGLONG FileIndexOf(const std::string& path)
{
    // Access 0 is enough to query a file's information without reading its data.
    const HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    return (ULONGLONG(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

FILETIME LastWriteOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

bool SetLastWrite(const std::string& path, const FILETIME& time)
{
    const HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The two nulls leave the creation and last access times as they were.
    const bool isSet = SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
    return isSet;
}

std::string MakeFolderForExePath(const std::string& parent, size_t length)
{
    std::string folder = parent + "\\";
    // Pads until the executable's path has the wanted length. With a parent of 4 characters and a
    // length of 30, the folder grows from 5 to 17, and the 13 of "\Empires2.exe" make 30.
    while (folder.size() + std::string("\\Empires2.exe").size() < length)
        folder += 'x';
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

MappedView::MappedView(const std::string& path)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    m_mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    m_view = m_mapping ? MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    // The mapping keeps the file in use by itself, so this handle can go at once.
    CloseHandle(file);
}

MappedView::~MappedView()
{
    if (m_view)
        UnmapViewOfFile(m_view);
    if (m_mapping)
        CloseHandle(m_mapping);
}

::testing::AssertionResult FolderHolds(const std::string& folder, const std::map<std::string, std::string>& expected)
{
    const std::map<std::string, std::string> contents = FolderContents(folder);
    if (contents == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the folder holds " << NamesIn(contents) << "instead of "
                                         << NamesIn(expected);
}

std::string EntryBytes(HMODULE module, const char* name)
{
    return std::string(FindResourceBytes(module, name, "EXEFILE").value_or("<no entry>"));
}

std::string TrobelinPath()
{
    return ProgramFolderOfThisProcess() + "Trobelin.exe";
}

HMODULE TrobelinImage()
{
    // Loaded once, as data, so none of its code runs; later calls get the same handle, which is
    // not freed here.
    static const HMODULE image =
        LoadLibraryExA(TrobelinPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    return image;
}

::testing::AssertionResult HoldsBytes(const std::string& path, const std::string& expected)
{
    const std::string actual = ReadBytes(path);
    if (actual == expected)
        return ::testing::AssertionSuccess();
    // Ends at the shorter length when one text begins the other: "ab" against "abc" gives 2.
    size_t first = 0;
    while (first < actual.size() && first < expected.size() && actual[first] == expected[first])
        ++first;
    return ::testing::AssertionFailure() << path << " holds " << actual.size() << " bytes, expected "
                                         << expected.size() << "; first difference at byte " << first;
}

// Adds the closing backslash itself, so pass the folder without one: C:\Game becomes
// Path=C:\Game\.
std::string SettingsNaming(const std::string& gameFolder)
{
    return "[Ruta]\r\nPath=" + gameFolder + "\\\r\n";
}
