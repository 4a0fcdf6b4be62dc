// CommandLineRun.cpp: runs a command-line switch, question or restore and reports to the console or a box.
#include "CommandLineRun.h"

#include "PlayerTexts.h"

#include "window/MessageBoxes.h"

#include "core/Errors.h"
#include "core/FolderChoice.h"
#include "core/GameFolder.h"
#include "core/GameFolderHold.h"
#include "core/GameVersion.h"
#include "core/InstalledVersion.h"
#include "core/KeptCopyRestore.h"
#include "core/LoadSettings.h"
#include "core/SwitchLock.h"
#include "win32/Handles.h"
#include "win32/LinkGuard.h"
#include "win32/Paths.h"
#include "win32/ProcessRights.h"
#include "win32/WideText.h"

#include <windows.h>

#include <cstring>
#include <exception>

namespace {

// The repeat's message is read in the window's box, which asked for it; any run with
// administrator rights already gets the steps that do without more.
FailureReader ReaderOf(const CommandLineRequest& request)
{
    if (!request.resultFile.empty())
        return FailureReader::WindowAsAdministrator;
    return IsRunningAsAdministrator() ? FailureReader::CommandLineAsAdministrator : FailureReader::CommandLine;
}

struct Outcome {
    int exitCode = 0;
    std::wstring message;  // for a failure, as the error box receives it
    bool isFailure = false;  // shown as an error
};

// The game folder a command works on: the one given, or else the one stored beside the
// program, as the window starts with it.
GameFolder RequestedFolder(const CommandLineRequest& request)
{
    return GameFolder(request.folder.empty() ? StoredGameFolderText(ProgramFolderOfThisProcess()) : request.folder);
}

// The requested folder, which must hold the game: a mistyped folder would otherwise get the
// game files, and lose its on.ini; with none given or stored they would go into the current
// folder, which for a batch file run as administrator is the system's own.
GameFolder RequestedGameFolder(const CommandLineRequest& request)
{
    const GameFolder requested = RequestedFolder(request);
    if (!requested.HoldsGame())
        throw ENoGame();
    return requested;
}

// A command's one hold on its folder (core/GameFolderHold.h): it waits for its turn, and the
// folder is then opened as the window opens it at start.
HoldRequest HoldFor(const GameFolder& folder, SwitchReach reach = SwitchReach::GameAsThisUserSeesIt)
{
    return {.gameFiles = folder.Files(reach), .waitMs = kSwitchLockWaitMs};
}

// The repeat with administrator rights works on paths the player's programs can change, so
// what it checks must stay as checked until it ends. Its hold waits for its turn first (the
// one wait a player's program could stretch), then holds every folder of the path so that
// none can be renamed or replaced, checks for links and for files with other names, and only
// then makes its lock file (core/SwitchLock.h). Checked before anything is touched, the
// finishing of a killed switch included. Any other run with such rights is held to the same
// checks by its lock; this one is checked whatever the rights, as it exists for them.
bool SwitchWithRights(const CommandLineRequest& request)
{
    const GameFolder requested(FullPathOf(request.folder));
    // Only the game folder: the administrator's profile is not the player's, and the
    // player's own copy of on.ini is the player's process's to take away.
    constexpr SwitchReach kReach = SwitchReach::GameFolderOnly;
    HoldRequest checked = HoldFor(requested, kReach);
    checked.isCheckRequired = true;
    const GameFolderHold hold(checked);
    if (!hold.IsHeld())
        throw ESwitchBusy(hold.TakenLockName());
    if (!requested.HoldsGame())
        throw ENoGame();
    PrepareHeldFolder(requested, hold, kReach);
    return SwitchTo(request.version, requested, hold, kReach);
}

Outcome Switch(const CommandLineRequest& request)
{
    const bool isElevatedRepeat = !request.resultFile.empty();
    if (isElevatedRepeat && request.folder.empty())
        return {kUsageExitCode, UsageText({})};
    try {
        bool isConfirmed = false;
        if (isElevatedRepeat) {
            isConfirmed = SwitchWithRights(request);
        } else {
            const GameFolder folder = RequestedGameFolder(request);
            const GameFolderHold hold(HoldFor(folder));
            PrepareHeldFolder(folder, hold, SwitchReach::GameAsThisUserSeesIt);
            isConfirmed = SwitchTo(request.version, folder, hold, SwitchReach::GameAsThisUserSeesIt);
        }
        // No confirmation without the game's executable, and no silent success either.
        if (!isConfirmed)
            return {kFailedExitCode, WideFromWindows1252(kExeGoneAfterSwitchText), true};
        return {kDoneExitCode, SwitchedText(request.version)};
    } catch (const std::exception& failure) {
        return {ExitCodeFor(failure), FailureText(failure, ReaderOf(request)), true};
    } catch (...) {
        return {kFailedExitCode, FailureText(nullptr, ReaderOf(request)), true};
    }
}

// Nothing to restore is no failure of the program: its plain line, with exit code 1.
Outcome Restore(const CommandLineRequest& request)
{
    try {
        const GameFolder folder = RequestedGameFolder(request);
        const GameFolderHold hold(HoldFor(folder));
        PrepareHeldFolder(folder, hold, SwitchReach::GameAsThisUserSeesIt);
        const std::vector<std::string> restored = RestoreKeptCopies(folder, hold);
        if (restored.empty())
            return {kFailedExitCode, WideFromWindows1252(kNothingToRestoreText)};
        return {kDoneExitCode, RestoredText(restored)};
    } catch (const std::exception& failure) {
        return {ExitCodeFor(failure), FailureText(failure, ReaderOf(request)), true};
    } catch (...) {
        return {kFailedExitCode, FailureText(nullptr, ReaderOf(request)), true};
    }
}

// Only reads: a question changes nothing in the game folder, not even what a killed switch
// left there (the window and the next switch finish that). Asked about one version, only
// that version is a yes.
Outcome Status(const CommandLineRequest& request)
{
    const InstalledVersion version = ReadInstalledVersion(RequestedFolder(request));
    if (version == InstalledVersion::NoGame)
        return {kNoGameExitCode, FailureText(ENoGame(), ReaderOf(request)), true};
    const bool isYes = request.askedVersion ? version == InstalledVersionOf(*request.askedVersion)
                                            : version != InstalledVersion::Unknown;
    return {isYes ? kDoneExitCode : kFailedExitCode, InstalledVersionText(version)};
}

// Only into the empty temporary file that the program which asked for the result made.
// This process may run as administrator while the file sits in a folder the player's
// programs can write: whatever has been put in its place (a link to a system file, another
// name of one, a filled file) is not written. What was opened is checked on the handle,
// so that nothing can be swapped in between a check and the write. The message goes as
// UTF-16 (little-endian, no mark): the asking program shows it as this one would have.
bool WriteResultFile(const std::string& path, const std::wstring& message)
{
    const std::string name = path.substr(path.find_last_of("\\/") + 1);
    const bool isTemporaryName = name.size() > 7 && _strnicmp(name.c_str(), "tro", 3) == 0 &&
                                 _stricmp(name.c_str() + name.size() - 4, ".tmp") == 0;
    if (!isTemporaryName)
        return false;
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.IsValid() || !GetFileInformationByHandle(file.Get(), &info))
        return false;
    const bool isPlainEmptyFile = !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
                                  info.nNumberOfLinks == 1 && info.nFileSizeHigh == 0 && info.nFileSizeLow == 0 &&
                                  IsReachedByItsOwnName(file.Get(), path);
    const DWORD size = static_cast<DWORD>(message.size() * sizeof(wchar_t));
    DWORD written = 0;
    return isPlainEmptyFile && WriteFile(file.Get(), message.data(), size, &written, nullptr) && written == size;
}

// A box breaks a line at a single carriage return; a console only goes back to the start of
// the same row, so that the next sentence writes over the first, and a file holds one line.
// Every line break is written as CR LF, which both show as a new line.
std::wstring AsLines(std::wstring text)
{
    for (size_t at = 0; (at = text.find(L'\r', at)) != std::wstring::npos; at += 2) {
        if (at + 1 == text.size() || text[at + 1] != L'\n')
            text.insert(at + 1, 1, L'\n');
    }
    return text;
}

// The console's code page, which "type" and the console's programs read a file in; the OEM
// code page when the program was started without a console.
UINT ConsoleCodePage()
{
    const bool isAttached = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
    const UINT codePage = GetConsoleOutputCP();
    if (isAttached)
        FreeConsole();
    return codePage ? codePage : GetOEMCP();
}

// "Trobelin.exe /status > estado.txt", "| find" or "> NUL" in a batch file: the caller
// handed this program a file, a pipe or a device as its standard output. A program of the
// windows subsystem has one only then; a console handed on is written by its own calls
// below. The line is written in the console's code page, as console programs write, so that
// "type estado.txt" shows its accented letters right.
bool WriteToRedirectedOutput(const std::wstring& line)
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!output || output == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = GetFileType(output);
    DWORD consoleMode = 0;
    // NUL is a device too: output sent there is meant to vanish, not to show in a box that
    // then waits for a click with nobody there, nor in the console it was sent away from.
    const bool isDevice = type == FILE_TYPE_CHAR && !GetConsoleMode(output, &consoleMode);
    if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE && !isDevice)
        return false;
    const std::string bytes = BytesInCodePage(line + L"\r\n", ConsoleCodePage());
    DWORD written = 0;
    return WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// A program of the windows subsystem gets no console of its own; it borrows the one of the
// command prompt or batch file that started it, when there is one. Wine hands the console
// on to such programs by itself (AttachConsole then fails with ERROR_ACCESS_DENIED), so the
// console is used whenever CONOUT$ opens.
bool WriteToParentConsole(const std::wstring& line)
{
    const bool isAttached = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
    bool isWritten = false;
    {
        FileHandle console(CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
        if (console.IsValid()) {
            // In UTF-16, so letters like "\xf3" show right whatever the console's code page.
            const std::wstring text = line + L"\r\n";
            DWORD written = 0;
            isWritten = WriteConsoleW(console.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
            if (!isWritten) {  // a console that takes bytes only: in its own code page
                const UINT codePage = GetConsoleOutputCP();
                const std::string bytes = BytesInCodePage(text, codePage ? codePage : GetOEMCP());
                isWritten = WriteFile(console.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
            }
        }
    }
    if (isAttached)
        FreeConsole();
    return isWritten;
}

}  // namespace

int ExitCodeFor(const std::exception& failure)
{
    const auto* ours = dynamic_cast<const Exception*>(&failure);
    if (!ours)
        return kFailedExitCode;
    switch (ours->Kind()) {
    case FailureKind::NoGame: return kNoGameExitCode;
    case FailureKind::SwitchBusy: return kSwitchBusyExitCode;
    case FailureKind::FileNotCreated:
    case FailureKind::JournalUnreadable:
    case FailureKind::KeptNameTaken:
        switch (static_cast<const EFCreateError&>(failure).Refusal()) {
        case FileRefusal::HeldByAnotherProgram: return kFileInUseExitCode;
        case FileRefusal::LackOfRights: return kNoRightsExitCode;
        case FileRefusal::ReadOnlyOnPurpose:
        case FileRefusal::FolderInTheWay:
        case FileRefusal::KeptCopiesFull:
        case FileRefusal::Other: return kFailedExitCode;
        }
        return kFailedExitCode;
    case FailureKind::FileNotDeleted: {
        const unsigned long error = static_cast<const EFDeleteError&>(failure).SystemError();
        return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? kFileInUseExitCode
               : error == ERROR_ACCESS_DENIED                                    ? kNoRightsExitCode
                                                                                 : kFailedExitCode;
    }
    case FailureKind::GameFolderNotWhole:  // what stopped the switch says what to do
        try {
            if (const std::exception_ptr& cause = static_cast<const EGameFolderNotWhole&>(failure).Cause())
                std::rethrow_exception(cause);
        } catch (const std::exception& cause) {
            return ExitCodeFor(cause);
        } catch (...) {
        }
        return kFailedExitCode;
    case FailureKind::EntryMissing:
    case FailureKind::LinkRefused:
    case FailureKind::OtherNameRefused:
    case FailureKind::ShortWrite:
    case FailureKind::SettingsNotWritten:
    case FailureKind::NoFolderDialog:
        return kFailedExitCode;
    }
    return kFailedExitCode;
}

int RunCommandLine(const CommandLineRequest& request)
{
    const bool isFolderWithoutAnsiName = request.folder.find(kNoAnsiForm) != std::string::npos;
    const Outcome outcome =
        request.kind == CommandLineRequest::Kind::Invalid ? Outcome{kUsageExitCode, UsageText(request.unknownWord)}
        : request.kind == CommandLineRequest::Kind::Help  ? Outcome{kDoneExitCode, WideFromWindows1252(kHelpText)}
        : isFolderWithoutAnsiName ? Outcome{kFailedExitCode, WideFromWindows1252(kFolderNameNotAnsiText), true}
        : request.kind == CommandLineRequest::Kind::Switch  ? Switch(request)
        : request.kind == CommandLineRequest::Kind::Status  ? Status(request)
        : request.kind == CommandLineRequest::Kind::Restore ? Restore(request)
                                                            : Outcome{kUsageExitCode, UsageText({})};
    if (!request.resultFile.empty())
        return WriteResultFile(request.resultFile, outcome.message) ? outcome.exitCode : kResultNotWrittenExitCode;
    if (outcome.message.empty())
        return outcome.exitCode;
    const std::wstring lines = AsLines(outcome.isFailure ? ErrorBoxText(outcome.message) : outcome.message);
    if (!WriteToRedirectedOutput(lines) && !WriteToParentConsole(lines)) {
        if (outcome.isFailure)
            ErrorBox(outcome.message);
        else
            InfoBox(outcome.message);
    }
    return outcome.exitCode;
}
