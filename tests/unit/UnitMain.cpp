// UnitMain.cpp: GoogleTest's main, plus the helper modes the tests start as other processes.
#include "Helpers.h"

#include "core/GameFiles.h"
#include "core/SwitchLock.h"
#include "core/VersionCommands.h"

#include "ChildProcesses.h"
#include "FakeView.h"
#include "Files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <exception>

HANDLE StartSelf(const std::string& arguments, HANDLE errorOutput)
{
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string commandLine = "\"";
    commandLine.append(self).append("\" ").append(arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (errorOutput) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdError = errorOutput;
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(self, commandLine.data(), nullptr, nullptr, errorOutput != nullptr, 0, nullptr, nullptr,
                        &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

HeldFile::HeldFile(const std::string& path, const char* mode)
{
    const std::string eventName = "trobelin-held-" + std::to_string(GetCurrentProcessId()) + "-" +
                                  std::to_string(GetTickCount());
    m_ready = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    m_holder = StartSelf(std::string(mode) + " \"" + path + "\" " + eventName);
    m_isHeld = m_holder && WaitForSingleObject(m_ready, 30000) == WAIT_OBJECT_0;
}

HeldFile::~HeldFile()
{
    Kill();
    CloseHandle(m_ready);
}

void HeldFile::Kill()
{
    if (!m_holder)
        return;
    TerminateProcess(m_holder, 0);
    WaitForSingleObject(m_holder, INFINITE);
    CloseHandle(m_holder);
    m_holder = nullptr;
}

bool RunHelperMode(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--terminate") == 0)
        std::terminate();  // as an exception leaving a noexcept function would
    if (argc == 4 && std::strcmp(argv[1], "--hold") == 0) {
        // Holds a file open without sharing, as the running game holds its executable.
        const HANDLE file = CreateFileA(argv[2], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        const HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[3]);
        if (file == INVALID_HANDLE_VALUE || !ready)
            ExitProcess(2);
        SetEvent(ready);
        Sleep(INFINITE);
    }
    if (argc == 4 && std::strcmp(argv[1], "--map") == 0) {
        // Maps a file and closes its handle, as a program reading it through a view does:
        // the file opens for writing but cannot be replaced.
        const MappedView view(argv[2]);
        const HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[3]);
        if (!view.IsMapped() || !ready)
            ExitProcess(2);
        SetEvent(ready);
        Sleep(INFINITE);
    }
    if (argc == 4 && std::strcmp(argv[1], "--hold-switch-lock") == 0) {
        // Another copy of the program in the middle of a switch.
        const SwitchLock lock(0);
        const HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[3]);
        if (!lock.IsHeld() || !ready)
            ExitProcess(2);
        SetEvent(ready);
        Sleep(INFINITE);
    }
    if (argc == 5 && std::strcmp(argv[1], "--switch-versions-forever") == 0) {
        // Switches the game folder through the three versions, and one switch that fails and
        // rolls back, until it is killed.
        const HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[3]);
        const HANDLE shared = OpenFileMappingA(FILE_MAP_WRITE, FALSE, argv[4]);
        volatile LONG* step = shared ? static_cast<volatile LONG*>(MapViewOfFile(shared, FILE_MAP_WRITE, 0, 0, 0))
                                     : nullptr;
        if (!ready || !step)
            ExitProcess(2);
        AppState state;
        DeriveGameFiles(state, std::string(argv[2]) + "\\");
        FakeView view;
        SetEvent(ready);
        for (;;) {
            *step = LONG(SwitchStep::To20B);
            SwitchToVersion20B(state, view);
            *step = LONG(SwitchStep::To20);
            SwitchToVersion20(state, view);
            *step = LONG(SwitchStep::FailingTo20B);
            {
                const MappedView mapped(state.GameExePath);
                if (!mapped.IsMapped())
                    ExitProcess(3);
                try {
                    SwitchToVersion20B(state, view);
                    ExitProcess(4);  // the mapped executable was replaced after all
                } catch (const std::exception&) {
                }
            }
            *step = LONG(SwitchStep::To20A);
            SwitchToVersion20A(state, view);
            view.infos.clear();
        }
    }
    return false;
}

int main(int argc, char** argv)
{
    if (RunHelperMode(argc, argv))
        return 0;
    EndChildrenWithThisProcess();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
