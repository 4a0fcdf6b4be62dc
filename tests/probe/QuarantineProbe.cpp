// QuarantineProbe.cpp: a 32-bit library that the end-to-end tests load into the running program
// to play a virus scanner that quarantines the game's executable the moment it is written:
// from then on, each rename the program makes onto a file named Empires2.exe is followed at once
// by that file's deletion, before the program goes on.
//
//   rundll32 quarantineprobe.dll,Probe <main window, hex> <report file>
//   startwithlibrary quarantineprobe.dll Trobelin.exe <arguments>
//
// writes "armed" (ProbeHook.h) once ntdll's NtSetInformationFile, which every rename of the
// program ends in (MoveFileEx, or a rename through an open handle), leads here: its first
// instruction is replaced by a jump, put back for each call through. The library stays in the
// program until it ends.
#include "ProbeHook.h"

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <cwchar>
#include <string>

extern const char kProbeReportRequest[] = "Trobelin quarantine report";

namespace {

struct IoStatusBlock {
    union {
        LONG status;
        PVOID pointer;
    };
    ULONG_PTR information;
};

struct RenameInformation {  // FILE_RENAME_INFORMATION
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    ULONG fileNameLength;
    WCHAR fileName[1];
};

constexpr int kFileRenameInformation = 10;
constexpr int kFileDispositionInformation = 13;
constexpr size_t kJumpSize = 5;  // jmp rel32

using SetInformationFile = LONG(WINAPI*)(HANDLE, IoStatusBlock*, PVOID, ULONG, int);

BYTE* g_target = nullptr;  // ntdll's NtSetInformationFile
BYTE g_original[kJumpSize] = {};
BYTE g_jump[kJumpSize] = {};

void WriteCode(const BYTE* bytes)
{
    DWORD protection = 0;
    VirtualProtect(g_target, kJumpSize, PAGE_EXECUTE_READWRITE, &protection);
    std::memcpy(g_target, bytes, kJumpSize);
    VirtualProtect(g_target, kJumpSize, protection, &protection);
    FlushInstructionCache(GetCurrentProcess(), g_target, kJumpSize);
}

// The program renames on its one thread that works on files; the jump is away only meanwhile.
LONG CallThrough(HANDLE file, IoStatusBlock* io, PVOID information, ULONG length, int informationClass)
{
    WriteCode(g_original);
    const LONG status = reinterpret_cast<SetInformationFile>(g_target)(file, io, information, length, informationClass);
    WriteCode(g_jump);
    return status;
}

// The rename's new name, whether a bare name in a folder or a whole path, ends in Empires2.exe.
bool IsOntoGameExecutable(const void* information, ULONG length)
{
    const auto* rename = static_cast<const RenameInformation*>(information);
    if (length < offsetof(RenameInformation, fileName))
        return false;
    const std::wstring name(rename->fileName, rename->fileNameLength / sizeof(wchar_t));
    const size_t cut = name.find_last_of(L"\\/");
    return lstrcmpiW(name.substr(cut == std::wstring::npos ? 0 : cut + 1).c_str(), L"Empires2.exe") == 0;
}

LONG WINAPI QuarantiningSetInformationFile(HANDLE file, IoStatusBlock* io, PVOID information, ULONG length,
                                           int informationClass)
{
    const LONG status = CallThrough(file, io, information, length, informationClass);
    if (status >= 0 && informationClass == kFileRenameInformation && IsOntoGameExecutable(information, length)) {
        // Gone once the program closes the handle it renamed through, before it goes on.
        BOOLEAN deleteFile = TRUE;
        IoStatusBlock deleted{};
        CallThrough(file, &deleted, &deleteFile, sizeof deleteFile, kFileDispositionInformation);
    }
    return status;
}

bool Arm()
{
    g_target = reinterpret_cast<BYTE*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtSetInformationFile"));
    if (!g_target)
        return false;
    std::memcpy(g_original, g_target, kJumpSize);
    const auto from = reinterpret_cast<INT_PTR>(g_target) + static_cast<INT_PTR>(kJumpSize);
    const auto to = reinterpret_cast<INT_PTR>(&QuarantiningSetInformationFile);
    const auto distance = static_cast<LONG>(to - from);
    g_jump[0] = 0xE9;
    std::memcpy(g_jump + 1, &distance, sizeof distance);
    WriteCode(g_jump);
    return true;
}

// Loaded before the program's own code (StartWithLibrary.cpp), as a command-line run must be,
// which has no window to be asked through: armed at once.
const bool g_isArmedOnLoad = Arm();

}  // namespace

void WriteProbeReport(HWND, FILE* report)
{
    // The program's renames will lead into this library: it must never be unloaded.
    HMODULE self = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                            reinterpret_cast<const wchar_t*>(&WriteProbeReport), &self))
        return;
    if (g_target || Arm())
        std::fputs("armed\n", report);
}
