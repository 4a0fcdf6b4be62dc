// UnitMain.cpp: GoogleTest's main, plus the helper modes the tests start as other processes.
#include "Helpers.h"

#include "core/AppState.h"
#include "core/GameFolder.h"
#include "core/GameVersion.h"
#include "core/SwitchLock.h"
#include "win32/Handles.h"
#include "win32/ProcessRights.h"

#include "ChildProcesses.h"
#include "EnvironmentVariable.h"
#include "Files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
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
    // Wine has now and then failed to start a helper on a busy machine. No test is about
    // that, so a start is tried again, and each failure is printed with its reason.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (CreateProcessA(self, commandLine.data(), nullptr, nullptr, errorOutput != nullptr, 0, nullptr, nullptr,
                           &startup, &process)) {
            CloseHandle(process.hThread);
            return process.hProcess;
        }
        std::fprintf(stderr, "cannot start a helper process (attempt %d, error %lu)\n", attempt, GetLastError());
        Sleep(500);
    }
    return nullptr;
}

bool IsRunWithRightsBeyondThePlayer()
{
    if (HasRightsBeyondThePlayer())
        return true;
    char judged[4] = {};
    if (!IsRunningUnderWine() || GetEnvironmentVariableA("TROBELIN_AS_ON_WINDOWS", judged, sizeof judged) != 0) {
        ADD_FAILURE() << "this process has no administrator's token to judge";
        return false;
    }
    const ::testing::TestInfo* running = ::testing::UnitTest::GetInstance()->current_test_info();
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string commandLine = "\"";
    commandLine.append(self).append("\" --gtest_filter=").append(running->test_suite_name()).append(".").append(
        running->name());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const EnvironmentVariableScope asOnWindows("TROBELIN_AS_ON_WINDOWS", "1");
    std::fflush(stdout);
    if (!CreateProcessA(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "cannot start the case judged as on Windows, error " << GetLastError();
        return false;
    }
    const KernelObject child(process.hProcess);
    const KernelObject thread(process.hThread);
    WaitForSingleObject(child.Get(), INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(child.Get(), &exitCode);
    EXPECT_EQ(exitCode, 0u) << "the case failed where the token is judged as on Windows (its output is above)";
    return false;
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

namespace {

// An on-access scanner: opens every file that appears or changes in the folder for reading,
// with read sharing only, as soon as its writer lets go of it, and holds it for holdMs (or until
// killed, for INFINITE). Each file on its own clock, as a scanner's filter sees each close.
[[noreturn]] void RunScanner(const char* folderPath, DWORD holdMs, const char* readyEvent)
{
    const HANDLE folder = CreateFileA(folderPath, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    const HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, readyEvent);
    if (folder == INVALID_HANDLE_VALUE || !ready)
        ExitProcess(2);
    const std::wstring prefix = std::wstring(folderPath, folderPath + std::strlen(folderPath)) + L"\\";  // ASCII
    alignas(DWORD) static char changes[64 * 1024];
    OVERLAPPED watch{};
    watch.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const auto startWatch = [&] {
        ResetEvent(watch.hEvent);
        return ReadDirectoryChangesW(folder, changes, sizeof changes, FALSE,
                                     FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE |
                                         FILE_NOTIFY_CHANGE_SIZE,
                                     nullptr, &watch, nullptr);
    };
    if (!startWatch())
        ExitProcess(3);
    struct Pending { std::wstring path; DWORD since; };
    struct Held { HANDLE file; DWORD until; };
    std::vector<Pending> pending;
    std::vector<Held> held;
    const auto openForScan = [](const std::wstring& path) {
        return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    };
    if (holdMs == INFINITE) {
        // A scan that never ends has been through the files already there, too: the switch
        // meets a held file whether or not this process is quick enough to see the new ones.
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW((prefix + L"*").c_str(), &found);
        for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found))
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                held.push_back({openForScan(prefix + found.cFileName), 0});
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
    }
    SetEvent(ready);
    for (;;) {
        if (WaitForSingleObject(watch.hEvent, 2) == WAIT_OBJECT_0) {
            DWORD length = 0;
            GetOverlappedResult(folder, &watch, &length, FALSE);
            for (DWORD offset = 0; length > 0;) {
                const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(changes + offset);
                if (change->Action == FILE_ACTION_ADDED || change->Action == FILE_ACTION_MODIFIED ||
                    change->Action == FILE_ACTION_RENAMED_NEW_NAME)
                    pending.push_back({prefix + std::wstring(change->FileName, change->FileNameLength / sizeof(WCHAR)),
                                       GetTickCount()});
                if (!change->NextEntryOffset)
                    break;
                offset += change->NextEntryOffset;
            }
            if (!startWatch())
                ExitProcess(3);
        }
        const DWORD now = GetTickCount();
        std::erase_if(pending, [&](const Pending& file) {
            const HANDLE opened = openForScan(file.path);
            if (opened != INVALID_HANDLE_VALUE)
                held.push_back({opened, now + holdMs});
            // A file its writer keeps is tried again for a moment (for as long as it takes, in
            // a scan that never ends); anything else is done.
            return opened != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION ||
                   (holdMs != INFINITE && now - file.since > 500);
        });
        std::erase_if(held, [&](const Held& file) {
            const bool isDone = holdMs != INFINITE && static_cast<LONG>(now - file.until) >= 0;
            if (isDone)
                CloseHandle(file.file);
            return isDone;
        });
    }
}

}  // namespace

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
    if (argc == 4 && std::strcmp(argv[1], "--scan-until-killed") == 0)
        RunScanner(argv[2], INFINITE, argv[3]);
    if (argc == 4 && std::strncmp(argv[1], "--scan-", 7) == 0) {
        RunScanner(argv[2], std::strtoul(argv[1] + 7, nullptr, 10), argv[3]);
        ExitProcess(3);
    }
    if (argc == 4 && std::strcmp(argv[1], "--hold-switch-lock") == 0) {
        // Another copy of the program in the middle of a switch of this folder.
        const SwitchLock lock(std::string(argv[2]) + "\\", 0);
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
        state.Game = GameFolder(std::string(argv[2]) + "\\");
        SetEvent(ready);
        for (LONG firstRound = kFirstRound;; firstRound = 0) {
            *step = LONG(SwitchStep::To20B) | firstRound;
            (void)SwitchTo(GameVersion::V20B, state.Game);
            *step = LONG(SwitchStep::To20);
            (void)SwitchTo(GameVersion::V20, state.Game);
            *step = LONG(SwitchStep::FailingTo20B);
            {
                const MappedView mapped(state.Game.ExePath());
                if (!mapped.IsMapped())
                    ExitProcess(3);
                try {
                    (void)SwitchTo(GameVersion::V20B, state.Game);
                    ExitProcess(4);  // the mapped executable was replaced after all
                } catch (const std::exception&) {
                }
            }
            *step = LONG(SwitchStep::To20A);
            (void)SwitchTo(GameVersion::V20A, state.Game);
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
    const int result = RUN_ALL_TESTS();
    // A filter that names a case no longer there (renamed) would pass having tested nothing.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0 && !GTEST_FLAG_GET(list_tests)) {
        std::fprintf(stderr, "no test matches the filter\n");
        return 1;
    }
    return result;
}
