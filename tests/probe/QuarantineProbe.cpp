// QuarantineProbe.cpp: a 32-bit library that the end-to-end tests load into the running program
// to play a virus scanner that quarantines the game's executable the moment it is written:
// from then on, each rename the program makes onto a file named Empires2.exe is followed at once
// by that file's deletion, before the program goes on.
//
//   rundll32 quarantineprobe.dll,Probe <main window, hex> <report file>
//
// writes "armed" (ProbeHook.h) once the program's imports of MoveFileExA and MoveFileExW lead
// here. The library stays in the program until it ends.
#include "ProbeHook.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

extern const char kProbeReportRequest[] = "Trobelin quarantine report";

namespace {

decltype(&MoveFileExA) g_moveFileExA = nullptr;
decltype(&MoveFileExW) g_moveFileExW = nullptr;

bool IsGameExecutable(const char* path)
{
    const char* name = std::strrchr(path, '\\');
    return name && lstrcmpiA(name + 1, "Empires2.exe") == 0;
}

bool IsGameExecutable(const wchar_t* path)
{
    const wchar_t* name = std::wcsrchr(path, L'\\');
    return name && lstrcmpiW(name + 1, L"Empires2.exe") == 0;
}

BOOL WINAPI QuarantiningMoveFileExA(const char* from, const char* to, DWORD flags)
{
    const BOOL isMoved = g_moveFileExA(from, to, flags);
    if (isMoved && to && IsGameExecutable(to))
        DeleteFileA(to);
    return isMoved;
}

BOOL WINAPI QuarantiningMoveFileExW(const wchar_t* from, const wchar_t* to, DWORD flags)
{
    const BOOL isMoved = g_moveFileExW(from, to, flags);
    if (isMoved && to && IsGameExecutable(to))
        DeleteFileW(to);
    return isMoved;
}

// Points the main module's import of kernel32's function there; returns what it pointed to.
void* Redirect(const char* function, void* replacement)
{
    auto* const base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         imports.VirtualAddress && library->Name; ++library) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + library->Name), "kernel32.dll") != 0 ||
            !library->OriginalFirstThunk)
            continue;
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++addresses) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0)
                continue;
            DWORD protection = 0;
            if (!VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, PAGE_READWRITE, &protection))
                return nullptr;
            void* const original = reinterpret_cast<void*>(addresses->u1.Function);
            addresses->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, protection, &protection);
            return original;
        }
    }
    return nullptr;
}

}  // namespace

void WriteProbeReport(HWND, FILE* report)
{
    // The program's imports will lead into this library: it must never be unloaded.
    HMODULE self = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                            reinterpret_cast<const wchar_t*>(&WriteProbeReport), &self))
        return;
    // A program that imports only one of the two has its other left alone.
    if (!g_moveFileExA)
        g_moveFileExA = reinterpret_cast<decltype(&MoveFileExA)>(
            Redirect("MoveFileExA", reinterpret_cast<void*>(&QuarantiningMoveFileExA)));
    if (!g_moveFileExW)
        g_moveFileExW = reinterpret_cast<decltype(&MoveFileExW)>(
            Redirect("MoveFileExW", reinterpret_cast<void*>(&QuarantiningMoveFileExW)));
    if (g_moveFileExA || g_moveFileExW)
        std::fputs("armed\n", report);
}
