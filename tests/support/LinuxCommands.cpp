// LinuxCommands.cpp: Linux commands and paths from inside Wine.
#include "LinuxCommands.h"

#include "Files.h"

#include <windows.h>

void RunLinux(std::string commandLine)
{
    // Wine does not wait for a Linux program: its process may end before the program has
    // run, and on a busy machine the command then lands after the caller's next step. The
    // command goes into a script that leaves a mark when done, and the mark is awaited.
    static int count = 0;
    char temporary[MAX_PATH] = {};
    GetTempPathA(sizeof temporary, temporary);
    const std::string base = std::string(temporary) + "trobelin-linux-" + std::to_string(GetCurrentProcessId()) +
                             "-" + std::to_string(++count);
    const std::string script = base + ".sh";
    const std::string done = base + ".done";
    const std::string wineBin = "Z:\\bin\\";
    if (commandLine.rfind(wineBin, 0) == 0)
        commandLine = "/bin/" + commandLine.substr(wineBin.size());
    WriteBytes(script, commandLine + "\n: > '" + LinuxPathOf(done) + "'\n");
    std::string shell = "Z:\\bin\\sh \"" + LinuxPathOf(script) + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (CreateProcessA(nullptr, shell.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        WaitForSingleObject(process.hProcess, 30000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        for (int waited = 0; !Exists(done) && waited < 30000; waited += 20)
            Sleep(20);
    }
    DeleteFileA(script.c_str());
    DeleteFileA(done.c_str());
}

// The Linux path of a Windows path, from Wine's own kernel32; empty outside Wine.
std::string LinuxPathOf(const std::string& path)
{
    using ToUnix = char*(CDECL*)(const WCHAR*);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        return {};
    const std::wstring wide(path.begin(), path.end());
    char* unixPath = toUnix(wide.c_str());
    const std::string result = unixPath ? unixPath : "";
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

bool MakeUnixSymbolicLink(const std::string& link, const std::string& target)
{
    const std::string from = LinuxPathOf(link);
    const std::string to = LinuxPathOf(target);
    if (from.empty() || to.empty())
        return false;
    RunLinux("Z:\\bin\\ln -s \"" + to + "\" \"" + from + "\"");
    return true;
}
