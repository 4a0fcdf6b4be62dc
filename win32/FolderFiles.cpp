// FolderFiles.cpp: through ntdll, whose relative opens (OBJECT_ATTRIBUTES.RootDirectory) and
// handle-based renames, links and deletions every Windows from XP on and Wine have alike.
#include "FolderFiles.h"

#include "BoundFunction.h"
#include "Paths.h"
#include "WideText.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

struct IoStatusBlock {
    union {
        LONG status;
        PVOID pointer;
    };
    ULONG_PTR information;
};

struct CountedText {  // UNICODE_STRING
    USHORT length;
    USHORT maximumLength;
    PWSTR buffer;
};

struct ObjectAttributes {  // OBJECT_ATTRIBUTES
    ULONG length;
    HANDLE rootDirectory;
    CountedText* objectName;
    ULONG attributes;
    PVOID securityDescriptor;
    PVOID securityQualityOfService;
};

struct BasicInformation {
    LARGE_INTEGER creationTime, lastAccessTime, lastWriteTime, changeTime;
    ULONG fileAttributes;
};

struct StandardInformation {
    LARGE_INTEGER allocationSize, endOfFile;
    ULONG numberOfLinks;
    BOOLEAN deletePending;
    BOOLEAN directory;
};

// FILE_RENAME_INFORMATION and FILE_LINK_INFORMATION share this layout.
struct NameInformationHeader {
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    ULONG fileNameLength;
    WCHAR fileName[1];
};

struct DirectoryInformation {
    ULONG nextEntryOffset;
    ULONG fileIndex;
    LARGE_INTEGER creationTime, lastAccessTime, lastWriteTime, changeTime, endOfFile, allocationSize;
    ULONG fileAttributes;
    ULONG fileNameLength;
    WCHAR fileName[1];
};

struct DispositionInformation {
    BOOLEAN deleteFile;
};

constexpr ULONG kObjCaseInsensitive = 0x40;
constexpr ULONG kFileOpen = 1;
constexpr ULONG kFileCreate = 2;
constexpr ULONG kDirectoryFile = 0x1;            // FILE_DIRECTORY_FILE
constexpr ULONG kWriteThrough = 0x2;            // FILE_WRITE_THROUGH
constexpr ULONG kSynchronousIo = 0x20;           // FILE_SYNCHRONOUS_IO_NONALERT
constexpr ULONG kNonDirectoryFile = 0x40;        // FILE_NON_DIRECTORY_FILE
constexpr ULONG kOpenReparsePoint = 0x00200000;  // FILE_OPEN_REPARSE_POINT
constexpr int kFileDirectoryInformation = 1;
constexpr int kFileBasicInformation = 4;
constexpr int kFileStandardInformation = 5;
constexpr int kFileNameInformation = 9;
constexpr int kFileRenameInformation = 10;
constexpr int kFileLinkInformation = 11;
constexpr int kFileDispositionInformation = 13;
constexpr LONG kStatusNoMoreFiles = static_cast<LONG>(0x80000006);
constexpr LONG kStatusPending = 0x00000103;

using CreateFileFunction = LONG(WINAPI*)(HANDLE*, ACCESS_MASK, ObjectAttributes*, IoStatusBlock*, LARGE_INTEGER*,
                                         ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
using InformationFunction = LONG(WINAPI*)(HANDLE, IoStatusBlock*, PVOID, ULONG, int);
using QueryDirectoryFunction = LONG(WINAPI*)(HANDLE, HANDLE, PVOID, PVOID, IoStatusBlock*, PVOID, ULONG, int,
                                             BOOLEAN, CountedText*, BOOLEAN);
using StatusToErrorFunction = ULONG(WINAPI*)(LONG);

struct NtFunctions {
    CreateFileFunction createFile = nullptr;
    InformationFunction queryInformation = nullptr;
    InformationFunction setInformation = nullptr;
    QueryDirectoryFunction queryDirectory = nullptr;
    StatusToErrorFunction statusToError = nullptr;
    bool isBound = false;

    NtFunctions()
    {
        isBound = BindFunctions(GetModuleHandleA("ntdll.dll"), "NtCreateFile", createFile, "NtQueryInformationFile",
                                queryInformation, "NtSetInformationFile", setInformation, "NtQueryDirectoryFile",
                                queryDirectory, "RtlNtStatusToDosError", statusToError);
    }
};

const NtFunctions& Nt()
{
    static const NtFunctions functions;
    return functions;
}

DWORD ErrorOf(LONG status)
{
    if (status >= 0)
        return 0;
    const DWORD error = Nt().statusToError(status);
    return error ? error : ERROR_GEN_FAILURE;
}

// One entry of the folder: a name with no separator in it, and none that climbs out.
bool IsOneEntryName(const std::wstring& name)
{
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"\\/:") == std::wstring::npos;
}

DWORD OpenRelative(HANDLE folder, const std::string& name, ACCESS_MASK access, DWORD share, ULONG disposition,
                   ULONG options, DWORD attributes, FileHandle& file)
{
    if (!Nt().isBound)
        return ERROR_PROC_NOT_FOUND;
    std::wstring wide = WideFromAnsi(name);
    if (!IsOneEntryName(wide))
        return ERROR_INVALID_NAME;
    CountedText text{static_cast<USHORT>(wide.size() * sizeof(wchar_t)),
                     static_cast<USHORT>(wide.size() * sizeof(wchar_t)), wide.data()};
    ObjectAttributes object{sizeof object, folder, &text, kObjCaseInsensitive, nullptr, nullptr};
    IoStatusBlock io{};
    HANDLE opened = INVALID_HANDLE_VALUE;
    const LONG status = Nt().createFile(&opened, access | SYNCHRONIZE, &object, &io, nullptr, attributes, share,
                                        disposition, options | kSynchronousIo | kOpenReparsePoint, nullptr, 0);
    if (status < 0)
        return ErrorOf(status);
    file = FileHandle(opened);
    return 0;
}

template <typename Information>
DWORD Query(HANDLE file, Information& information, int informationClass)
{
    IoStatusBlock io{};
    return ErrorOf(Nt().queryInformation(file, &io, &information, sizeof information, informationClass));
}

// The path of the open file or folder on its volume ("\Juegos\AoK\Empires2.exe"), as the
// system keeps it for the handle.
DWORD QueryName(HANDLE file, std::wstring& name)
{
    std::vector<ULONG> buffer(16 * 1024);  // FILE_NAME_INFORMATION: a length, then the name
    IoStatusBlock io{};
    const LONG status = Nt().queryInformation(file, &io, buffer.data(),
                                              static_cast<ULONG>(buffer.size() * sizeof(ULONG)), kFileNameInformation);
    if (status < 0)
        return ErrorOf(status);
    const ULONG length = buffer[0];
    name.assign(reinterpret_cast<const wchar_t*>(&buffer[1]), length / sizeof(wchar_t));
    return 0;
}

// The file's name as the system keeps it is the folder's plus name: no link on the way led
// it elsewhere (under Wine a Unix symbolic link opens as its target, under its target's name).
DWORD CheckReachedByItsName(HANDLE folder, HANDLE file, const std::string& name)
{
    std::wstring folderName, fileName;
    if (const DWORD error = QueryName(folder, folderName))
        return error;
    if (const DWORD error = QueryName(file, fileName))
        return error;
    if (folderName.empty() || folderName.back() != L'\\')
        folderName += L'\\';
    folderName += WideFromAnsi(name);
    return lstrcmpiW(folderName.c_str(), fileName.c_str()) == 0 ? 0 : kErrorLinkAtName;
}

DWORD SetNameInformation(HANDLE folder, HANDLE file, const std::string& newName, bool replaceIfExists,
                         int informationClass)
{
    if (!Nt().isBound)
        return ERROR_PROC_NOT_FOUND;
    const std::wstring wide = WideFromAnsi(newName);
    if (!IsOneEntryName(wide))
        return ERROR_INVALID_NAME;
    const size_t nameBytes = wide.size() * sizeof(wchar_t);
    std::vector<BYTE> buffer(offsetof(NameInformationHeader, fileName) + nameBytes + sizeof(wchar_t));
    auto* information = reinterpret_cast<NameInformationHeader*>(buffer.data());
    information->replaceIfExists = replaceIfExists;
    information->rootDirectory = folder;
    information->fileNameLength = static_cast<ULONG>(nameBytes);
    std::memcpy(information->fileName, wide.data(), nameBytes);
    IoStatusBlock io{};
    return ErrorOf(Nt().setInformation(file, &io, information, static_cast<ULONG>(buffer.size()), informationClass));
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

DWORD OpenFolder(const std::string& path, FileHandle& folder)
{
    // Listing is a data access: only an open with one takes part in sharing, so only such a
    // handle makes the system refuse a later opener that asks to delete or rename.
    // Named without its last separator (but a drive's root with it): a file named as a folder
    // is then opened and told apart below, where the system would call the name invalid.
    std::string named = FullPathOf(path);
    while (named.size() > 3 && (named.back() == '\\' || named.back() == '/') && named[named.size() - 2] != ':')
        named.pop_back();
    FileHandle opened(CreateFileW(WideFilePath(named).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!opened.IsValid())
        return GetLastError();
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(opened.Get(), &information))
        return GetLastError();
    // A file where the folder should be: no path leads through it, as the system says of one
    // of the folder's files.
    if (!(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_PATH_NOT_FOUND;
    folder = std::move(opened);
    return 0;
}

DWORD ReadAttributesAt(HANDLE folder, const std::string& name, DWORD& attributes)
{
    FileHandle entry;
    if (const DWORD error = OpenRelative(folder, name, FILE_READ_ATTRIBUTES, kShareAll, kFileOpen, 0, 0, entry))
        return error;
    return ReadAttributes(entry.Get(), attributes);
}

DWORD CheckOpenedFile(HANDLE folder, HANDLE file, const std::string& name, FileCheck check)
{
    BasicInformation basic{};
    StandardInformation standard{};
    if (const DWORD error = Query(file, basic, kFileBasicInformation))
        return error;
    if (const DWORD error = Query(file, standard, kFileStandardInformation))
        return error;
    if (standard.directory || (basic.fileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_ACCESS_DENIED;
    if (basic.fileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return kErrorLinkAtName;
    if (const DWORD error = CheckReachedByItsName(folder, file, name))
        return error;
    if (check == FileCheck::OneName && standard.numberOfLinks != 1)
        return kErrorFileWithOtherNames;
    return 0;
}

namespace {

DWORD OpenCheckedFile(HANDLE folder, const std::string& name, ACCESS_MASK access, DWORD share, FileCheck check,
                      ULONG extraOptions, FileHandle& file)
{
    FileHandle opened;
    if (const DWORD error = OpenRelative(folder, name, access | FILE_READ_ATTRIBUTES, share, kFileOpen,
                                         kNonDirectoryFile | extraOptions, 0, opened))
        return error;
    if (const DWORD error = CheckOpenedFile(folder, opened.Get(), name, check))
        return error;
    file = std::move(opened);
    return 0;
}

}  // namespace

DWORD OpenFileIn(HANDLE folder, const std::string& name, ACCESS_MASK access, DWORD share, FileCheck check,
                 FileHandle& file)
{
    return OpenCheckedFile(folder, name, access, share, check, 0, file);
}

DWORD CreateOnlyNewFileIn(HANDLE folder, const std::string& name, ACCESS_MASK access, DWORD share, DWORD attributes,
                          FileHandle& file, ULONG extraOptions)
{
    return OpenRelative(folder, name, access, share, kFileCreate, kNonDirectoryFile | extraOptions,
                        attributes ? attributes : FILE_ATTRIBUTE_NORMAL, file);
}

DWORD CreateNewFileIn(HANDLE folder, const std::string& name, ACCESS_MASK access, DWORD share, DWORD attributes,
                      FileHandle& file, ULONG extraOptions)
{
    {
        FileHandle old;
        const DWORD error = OpenFileIn(folder, name, DELETE, kShareAll, FileCheck::OneName, old);
        if (error && error != ERROR_FILE_NOT_FOUND)
            return error;
        if (!error) {
            if (const DWORD deleteError = DeleteOpenFile(old.Get()))
                return deleteError;
        }
    }
    return CreateOnlyNewFileIn(folder, name, access, share, attributes, file, extraOptions);
}

DWORD CopyContents(HANDLE source, HANDLE destination)
{
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(source, chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr))
            return GetLastError();
        if (read == 0)
            break;
        DWORD written = 0;
        if (!WriteFile(destination, chunk.data(), read, &written, nullptr))
            return GetLastError();
        // A full disk can report success with a short count and no error.
        if (written != read)
            return ERROR_DISK_FULL;
    }
    return FlushFileBuffers(destination) ? 0 : GetLastError();
}

DWORD CopyFileIn(HANDLE folder, const std::string& sourceName, const std::string& destinationName)
{
    FileHandle source;
    if (const DWORD error = OpenFileIn(folder, sourceName, GENERIC_READ, kShareAll, FileCheck::Itself, source))
        return error;
    DWORD attributes = 0;
    if (const DWORD error = ReadAttributes(source.Get(), attributes))
        return error;
    FileHandle destination;
    if (const DWORD error = CreateNewFileIn(folder, destinationName, GENERIC_WRITE | DELETE, 0,
                                            FILE_ATTRIBUTE_NORMAL, destination))
        return error;
    // The attributes last, once every byte is written: a read-only bit set at the making
    // would leave the writing to each file system's own reading of it. Set only where they
    // differ beyond the archive bit, which every write sets: a drive that keeps no attributes
    // (a FAT drive under Wine) refuses even setting the ones it shows.
    constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    DWORD error = CopyContents(source.Get(), destination.Get());
    DWORD made = 0;
    if (!error)
        error = ReadAttributes(destination.Get(), made);
    if (!error && (made & kKept) != (attributes & kKept))
        error = SetAttributes(destination.Get(), (made & ~kKept) | (attributes & kKept));
    if (error)
        DeleteOpenFile(destination.Get());
    if (!destination.Close() && !error)
        return GetLastError();
    return error;
}

DWORD RenameOpenFile(HANDLE folder, HANDLE file, const std::string& newName, bool replaceIfExists)
{
    return SetNameInformation(folder, file, newName, replaceIfExists, kFileRenameInformation);
}

DWORD RenameIn(HANDLE folder, const std::string& name, const std::string& newName, bool replaceIfExists)
{
    FileHandle file;
    if (const DWORD error =
            OpenCheckedFile(folder, name, DELETE, kShareAll, FileCheck::Itself, kWriteThrough, file))
        return error;
    return RenameOpenFile(folder, file.Get(), newName, replaceIfExists);
}

DWORD LinkOpenFile(HANDLE folder, HANDLE file, const std::string& newName)
{
    return SetNameInformation(folder, file, newName, false, kFileLinkInformation);
}

DWORD DeleteOpenFile(HANDLE file)
{
    if (!Nt().isBound)
        return ERROR_PROC_NOT_FOUND;
    DispositionInformation disposition{TRUE};
    IoStatusBlock io{};
    return ErrorOf(Nt().setInformation(file, &io, &disposition, sizeof disposition, kFileDispositionInformation));
}

DWORD DeleteIn(HANDLE folder, const std::string& name)
{
    FileHandle file;
    if (const DWORD error = OpenFileIn(folder, name, DELETE, kShareAll, FileCheck::Itself, file))
        return error;
    return DeleteOpenFile(file.Get());
}

// A handle of its own on the folder that folder is open on (a relative open with no name).
// Wine reads a folder's entries once per handle and gives that list again on every later
// listing through it: a folder held for a whole command would hide what the command made.
DWORD ReopenFolderToList(HANDLE folder, FileHandle& fresh)
{
    CountedText noName{0, 0, nullptr};
    ObjectAttributes object{sizeof object, folder, &noName, kObjCaseInsensitive, nullptr, nullptr};
    IoStatusBlock io{};
    HANDLE opened = INVALID_HANDLE_VALUE;
    const LONG status = Nt().createFile(&opened, FILE_LIST_DIRECTORY | SYNCHRONIZE, &object, &io, nullptr, 0,
                                        kShareAll, kFileOpen, kDirectoryFile | kSynchronousIo, nullptr, 0);
    if (status < 0)
        return ErrorOf(status);
    fresh = FileHandle(opened);
    return 0;
}

DWORD ListFolder(HANDLE heldFolder, std::vector<FolderEntry>& entries)
{
    if (!Nt().isBound)
        return ERROR_PROC_NOT_FOUND;
    FileHandle folderHandle;
    if (const DWORD error = ReopenFolderToList(heldFolder, folderHandle))
        return error;
    const HANDLE folder = folderHandle.Get();
    std::vector<FolderEntry> listed;
    std::vector<ULONGLONG> buffer(8 * 1024);  // 64 KB, aligned for the entries
    for (BOOLEAN isFirst = TRUE;; isFirst = FALSE) {
        IoStatusBlock io{};
        const LONG status =
            Nt().queryDirectory(folder, nullptr, nullptr, nullptr, &io, buffer.data(),
                                static_cast<ULONG>(buffer.size() * sizeof(ULONGLONG)), kFileDirectoryInformation,
                                FALSE, nullptr, isFirst);
        if (status == kStatusNoMoreFiles)
            break;
        if (status == kStatusPending)
            return ERROR_IO_PENDING;  // a handle opened for overlapped use: not ours
        if (status < 0)
            return ErrorOf(status);
        if (io.information == 0)
            break;
        const BYTE* at = reinterpret_cast<const BYTE*>(buffer.data());
        for (;;) {
            const auto* entry = reinterpret_cast<const DirectoryInformation*>(at);
            const std::wstring name(entry->fileName, entry->fileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..")
                listed.push_back({AnsiFromWideMarked(name), entry->fileAttributes});
            if (entry->nextEntryOffset == 0)
                break;
            at += entry->nextEntryOffset;
        }
    }
    entries = std::move(listed);
    return 0;
}

DWORD ReadAttributes(HANDLE file, DWORD& attributes)
{
    BasicInformation basic{};
    if (const DWORD error = Query(file, basic, kFileBasicInformation))
        return error;
    attributes = basic.fileAttributes;
    return 0;
}

DWORD SetAttributes(HANDLE file, DWORD attributes)
{
    if (!Nt().isBound)
        return ERROR_PROC_NOT_FOUND;
    // Zero times are left as they are; zero attributes too, so a file with none is NORMAL.
    BasicInformation basic{};
    basic.fileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
    IoStatusBlock io{};
    return ErrorOf(Nt().setInformation(file, &io, &basic, sizeof basic, kFileBasicInformation));
}
