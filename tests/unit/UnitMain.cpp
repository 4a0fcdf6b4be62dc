// UnitMain.cpp: GoogleTest's main, plus the helper modes the tests start as other processes.
#include "Helpers.h"

#include "core/GameFileSwitch.h"
#include "core/PayloadStore.h"

#include "Files.h"

#include <gtest/gtest.h>

#include <cstring>

HANDLE StartSelf(const std::string& arguments)
{
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string commandLine = "\"";
    commandLine.append(self).append("\" ").append(arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

bool RunHelperMode(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--hold") == 0) {
        // Holds a file open without sharing, as the running game holds its executable.
        const HANDLE file = CreateFileA(argv[2], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        const HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[3]);
        if (file == INVALID_HANDLE_VALUE || !ready)
            ExitProcess(2);
        SetEvent(ready);
        Sleep(INFINITE);
    }
    if (argc == 4 && std::strcmp(argv[1], "--switch-forever") == 0) {
        // Writes the two game executables in turn over one target until it is killed.
        const HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[3]);
        if (!ready)
            ExitProcess(2);
        SetEvent(ready);
        for (;;) {
            SaveResourceToFile(kPayloadType, kPayload20Exe, argv[2], TrobelinImage());
            SaveResourceToFile(kPayloadType, kPayload20aExe, argv[2], TrobelinImage());
        }
    }
    return false;
}

int main(int argc, char** argv)
{
    if (RunHelperMode(argc, argv))
        return 0;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
