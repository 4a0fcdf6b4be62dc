// LinkGuard.cpp: finds junctions and symbolic links the player could have put in a folder's
// way.
#include "LinkGuard.h"

#include "Handles.h"
#include "Paths.h"
#include "SystemLibrary.h"
#include "WideText.h"

#include <vector>

namespace {

// What Windows XP lacks or what is needed only here, bound by name.
template <typename Function>
bool Bind(const char* library, const char* name, Function& function)
{
    const HMODULE module = LoadSystemLibrary(library);
    function = module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
    return function != nullptr;
}

struct SecurityFunctions {
    decltype(&::GetKernelObjectSecurity) GetKernelObjectSecurity = nullptr;
    decltype(&::GetSecurityDescriptorOwner) GetSecurityDescriptorOwner = nullptr;
    decltype(&::GetSecurityDescriptorDacl) GetSecurityDescriptorDacl = nullptr;
    decltype(&::GetAce) GetAce = nullptr;

    bool Load()
    {
        return Bind("advapi32.dll", "GetKernelObjectSecurity", GetKernelObjectSecurity) &&
               Bind("advapi32.dll", "GetSecurityDescriptorOwner", GetSecurityDescriptorOwner) &&
               Bind("advapi32.dll", "GetSecurityDescriptorDacl", GetSecurityDescriptorDacl) &&
               Bind("advapi32.dll", "GetAce", GetAce);
    }
};

// SYSTEM (S-1-5-18), Administrators (S-1-5-32-544) or TrustedInstaller (S-1-5-80-956008885-...).
bool IsAdministrativeSid(const void* sidBytes)
{
    static const DWORD kSystem[] = {SECURITY_LOCAL_SYSTEM_RID};
    static const DWORD kAdministrators[] = {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS};
    static const DWORD kTrustedInstaller[] = {80, 956008885, 3418522649, 1831038044, 1853292631, 2271478464};
    struct Known { const DWORD* rids; BYTE count; };
    static const Known kKnown[] = {{kSystem, 1}, {kAdministrators, 2}, {kTrustedInstaller, 6}};
    const SID* sid = static_cast<const SID*>(sidBytes);
    if (!sid || sid->Revision != SID_REVISION)
        return false;
    const SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    for (int i = 0; i < 6; ++i) {
        if (sid->IdentifierAuthority.Value[i] != nt.Value[i])
            return false;
    }
    for (const Known& known : kKnown) {
        if (sid->SubAuthorityCount != known.count)
            continue;
        bool isSame = true;
        for (BYTE i = 0; i < known.count; ++i)
            isSame = isSame && sid->SubAuthority[i] == known.rids[i];
        if (isSame)
            return true;
    }
    return false;
}

// A link the player himself made, or could replace: one that only administrators can
// change was put there by the system or an administrator.
bool IsChangeableByPlayer(const std::string& linkPath)
{
    SecurityFunctions functions;
    if (!functions.Load())
        return true;
    // The link's own permissions, not those of where it leads.
    FileHandle link(CreateFileA(linkPath.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                nullptr));
    if (!link.IsValid())
        return true;
    const SECURITY_INFORMATION wanted = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD size = 0;
    functions.GetKernelObjectSecurity(link.Get(), wanted, nullptr, 0, &size);
    if (size == 0)
        return true;
    std::vector<BYTE> descriptor(size);
    if (!functions.GetKernelObjectSecurity(link.Get(), wanted, descriptor.data(), size, &size))
        return true;
    return !IsChangeableOnlyByAdministrators(descriptor.data());
}

// A game file's .bak is longer than the game file: past MAX_PATH, only the W functions reach it.
std::wstring WidePath(const std::string& path)
{
    return WideFilePath(FullPathOf(path));
}

// A file at path, listed there, that opened the ordinary way is some other file or none: a
// link the attributes do not show (a Unix symbolic link under Wine looks like what it points
// at). An open refused for any other reason cannot tell, and counts against the name.
std::optional<PathFinding> LeadsElsewhere(const std::string& path)
{
    FileHandle opened(CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!opened.IsValid()) {
        const DWORD error = GetLastError();
        const bool leadsNowhere = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return PathFinding{path, leadsNowhere ? 0 : error};
    }
    if (!IsReachedByItsOwnName(opened.Get(), path))
        return PathFinding{path};
    return std::nullopt;
}

// A folder is judged by its attributes alone: the path may name it by its short name,
// which its final path does not show. A file of ours has its long name. Only a name with
// nothing at it passes unlooked at; a listing the system refuses, or one that finds no entry
// where the name does not say "no such file" (a Unix link to nothing, under Wine), is a
// finding.
std::optional<PathFinding> FindLinkAt(const std::string& path, bool isFolderOfThePath)
{
    WIN32_FIND_DATAW found{};  // Wine leaves the reparse tag unset: read as 0, unknown
    {
        const FindHandle search(FindFirstFileW(WidePath(path).c_str(), &found));
        if (!search.IsValid()) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND)
                return std::nullopt;
            return PathFinding{path, error};
        }
    }
    if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        if (IsRedirectingReparsePoint(found.dwReserved0, found.dwFileAttributes) && IsChangeableByPlayer(path))
            return PathFinding{path};
        return std::nullopt;
    }
    if (isFolderOfThePath)
        return std::nullopt;
    return LeadsElsewhere(path);
}

std::string WithoutLongPathPrefix(std::string path)
{
    if (path.rfind("\\\\?\\UNC\\", 0) == 0)
        return "\\" + path.substr(7);
    if (path.rfind("\\\\?\\", 0) == 0)
        return path.substr(4);
    return path;
}

}  // namespace

bool IsRedirectingReparsePoint(DWORD reparseTag, DWORD attributes)
{
    if (reparseTag != 0)
        return IsReparseTagNameSurrogate(reparseTag);
    // Where the tag cannot be read, a file kept elsewhere shows by these attributes.
    constexpr DWORD kKeptElsewhere = FILE_ATTRIBUTE_OFFLINE | 0x00040000 /* RECALL_ON_OPEN */ |
                                     0x00400000 /* RECALL_ON_DATA_ACCESS */;
    return !(attributes & kKeptElsewhere);
}

bool IsChangeableOnlyByAdministrators(PSECURITY_DESCRIPTOR descriptor)
{
    SecurityFunctions functions;
    if (!descriptor || !functions.Load())
        return false;
    PSID owner = nullptr;
    BOOL isOwnerDefaulted = FALSE;
    if (!functions.GetSecurityDescriptorOwner(descriptor, &owner, &isOwnerDefaulted) || !IsAdministrativeSid(owner))
        return false;
    BOOL isPresent = FALSE, isDaclDefaulted = FALSE;
    PACL dacl = nullptr;
    if (!functions.GetSecurityDescriptorDacl(descriptor, &isPresent, &dacl, &isDaclDefaulted) || !isPresent || !dacl)
        return false;  // no list of permissions: everyone may do everything
    constexpr DWORD kChanging = DELETE | WRITE_DAC | WRITE_OWNER | FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
                                FILE_WRITE_ATTRIBUTES | FILE_DELETE_CHILD | GENERIC_WRITE | GENERIC_ALL |
                                MAXIMUM_ALLOWED;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!functions.GetAce(dacl, i, &entry))
            return false;
        const ACE_HEADER* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceFlags & INHERIT_ONLY_ACE)
            continue;  // for the contents only
        const bool isAllowing = header->AceType == ACCESS_ALLOWED_ACE_TYPE ||
                                header->AceType == ACCESS_ALLOWED_OBJECT_ACE_TYPE ||
                                header->AceType == ACCESS_ALLOWED_CALLBACK_ACE_TYPE ||
                                header->AceType == ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE;
        if (!isAllowing)
            continue;  // a denial or an audit gives nobody anything
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        if (!(allowed->Mask & kChanging))
            continue;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || !IsAdministrativeSid(&allowed->SidStart))
            return false;
    }
    return true;
}

std::string FinalPathOf(HANDLE file)
{
    using FinalPathFunction = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
    static FinalPathFunction getFinalPath = nullptr;  // Windows Vista and later
    static const bool isBound = Bind("kernel32.dll", "GetFinalPathNameByHandleA", getFinalPath);
    if (!isBound)
        return {};
    std::string path(MAX_PATH, '\0');
    DWORD length = getFinalPath(file, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length >= path.size()) {
        path.resize(length + 1);
        length = getFinalPath(file, path.data(), static_cast<DWORD>(path.size()), 0);
    }
    if (length == 0 || length >= path.size())
        return {};
    path.resize(length);
    return WithoutLongPathPrefix(path);
}

bool IsReachedByItsOwnName(HANDLE file, const std::string& path)
{
    const std::string final = FinalPathOf(file);
    if (final.empty())
        return true;  // no way to tell; a system without it (XP) has no file links either
    const std::string fullPath = FullPathOf(path);
    FileHandle folder(CreateFileA(FolderOf(fullPath).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.IsValid())
        return false;
    std::string expected = FinalPathOf(folder.Get());
    if (expected.empty())
        return false;
    if (expected.back() != '\\')
        expected += '\\';
    expected += NameOf(fullPath);
    return lstrcmpiA(expected.c_str(), final.c_str()) == 0;
}

std::optional<PathFinding> FindRedirectingLink(const std::vector<std::string>& names)
{
    if (names.empty())
        return std::nullopt;
    const std::string folder = FolderOf(FullPathOf(names.front()));
    for (const std::string& step : FoldersBelowRoot(folder)) {
        if (const std::optional<PathFinding> found = FindLinkAt(step, true))
            return found;
    }
    for (const std::string& name : names) {
        if (const std::optional<PathFinding> found = FindLinkAt(FullPathOf(name), false))
            return found;
    }
    return std::nullopt;
}

std::optional<PathFinding> FindFileWithOtherNames(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const std::string path = FullPathOf(name);
        // The entry itself, not what a link there leads to: links are the other check's.
        FileHandle file(CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!file.IsValid()) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_NOT_FOUND)
                continue;
            return PathFinding{path, error};
        }
        BY_HANDLE_FILE_INFORMATION info{};
        if (!GetFileInformationByHandle(file.Get(), &info))
            return PathFinding{path, GetLastError()};
        if (info.nNumberOfLinks > 1)
            return PathFinding{path};
    }
    return std::nullopt;
}
