// Elevation.cpp: asks whether to repeat a refused switch as administrator, runs the second
// process and reads back its outcome.
#include "Elevation.h"

#include "CommandLineRun.h"
#include "PlayerTexts.h"
#include "window/Application.h"
#include "window/DisabledWindows.h"
#include "window/MessageBoxes.h"
#include "window/ShellLibrary.h"

#include "core/CommandLine.h"
#include "core/GameFolder.h"
#include "core/SideFiles.h"
#include "win32/BoundFunction.h"
#include "win32/SystemLibrary.h"
#include "win32/FileRetry.h"
#include "win32/Handles.h"
#include "win32/HeldFolderPath.h"
#include "win32/Paths.h"
#include "win32/WideText.h"

#include <windows.h>
#include <winnetwk.h>

#include <optional>

namespace {

// Runs the message loop until the process ends, so the window still paints. Input cannot
// reach it: the caller has disabled the program's windows.
void WaitPumpingMessages(HANDLE process)
{
    std::optional<int> quit;
    while (MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1)
        Application::DispatchPendingMessages(quit);
    if (quit)
        PostQuitMessage(*quit);  // for the main loop, once this handler has returned
}

std::wstring ReadResultFile(const std::string& path)
{
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return {};
    wchar_t buffer[4096];
    DWORD length = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &length, nullptr))
        return {};
    return std::wstring(buffer, length / sizeof(wchar_t));
}

// The game folder as an absolute path with its backslash: the second process starts in
// another current directory.
std::string AbsoluteFolder(const std::string& folder)
{
    return WithSeparator(FullPathOf(folder.empty() ? "." : folder));
}

struct ElevatedStart {
    bool isStarted = false;
    DWORD error = 0;          // when not started
    KernelObject process;  // may be none although started
};

// A file as the volume knows it, whatever its name.
struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// Noted at start, when the file at the program's path is the one just loaded.
std::optional<FileIdentity> g_thisProgramsFile;

// This program's own executable, held with every folder of its path from the offer until the
// repeat is over (started, by then). "runas" starts whatever file has the name by then, and a running
// executable may be renamed, so the player's programs could put another in its place: opened
// without delete sharing, neither it nor a folder above it can be renamed or removed
// meanwhile (the system refuses with a sharing violation).
class HeldSelf {
public:
    HeldSelf()
    {
        char path[MAX_PATH * 4] = {};
        const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
        if (length == 0 || length >= sizeof path) {
            m_error = length ? ERROR_FILENAME_EXCED_RANGE : GetLastError();
            return;
        }
        m_path.assign(path, length);
        m_folders.emplace(FolderOf(m_path));
        if (!m_folders->IsHeld()) {
            m_error = m_folders->Error();
            return;
        }
        m_file = FileHandle(CreateFileA(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!m_file.IsValid()) {
            m_error = GetLastError();
            return;
        }
        // Renamed away before the offer, with another file put in its place: that one is not
        // started.
        const std::optional<FileIdentity> identity = IdentityOf(m_file.Get());
        if (!identity || !g_thisProgramsFile || *identity != *g_thisProgramsFile)
            m_error = ERROR_FILE_INVALID;
    }

    // 0 once held; else why not, and the repeat is not started.
    DWORD Error() const { return m_error; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::optional<HeldFolderPath> m_folders;
    FileHandle m_file;
    DWORD m_error = 0;
};

// Starts this program again, with administrator rights and the arguments.
ElevatedStart StartSelfElevated(const ShellLibrary& shell, const HeldSelf& self, const std::string& arguments)
{
    SHELLEXECUTEINFOA execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    execute.hwnd = Application::MainWindow();
    execute.lpVerb = "runas";
    execute.lpFile = self.Path().c_str();
    execute.lpParameters = arguments.c_str();
    execute.nShow = SW_SHOWNORMAL;
    if (!shell.ExecuteEx(&execute))
        return {false, GetLastError(), KernelObject()};
    return {true, 0, KernelObject(execute.hProcess)};
}

// Waits for the process with the program's windows disabled.
DWORD WaitForExitCode(const KernelObject& process)
{
    {
        DisabledWindows disabled;
        WaitPumpingMessages(process.Get());
    }
    DWORD exitCode = 1;
    GetExitCodeProcess(process.Get(), &exitCode);
    return exitCode;
}

void RunElevatedSwitch(const HeldSelf& self, GameVersion version, const std::string& gameFolder)
{
    const ShellLibrary& shell = ShellLibrary::Get();
    char temporaryFolder[MAX_PATH + 1] = {};
    char resultPath[MAX_PATH] = {};
    if (!shell.CanStartElevated() || !GetTempPathA(sizeof temporaryFolder, temporaryFolder) ||
        !GetTempFileNameA(temporaryFolder, "tro", 0, resultPath)) {
        ErrorBox(CannotRepeatText(0));
        return;
    }
    const std::string folder = UniversalPathOf(AbsoluteFolder(gameFolder));
    const std::optional<std::string> formatted = FormatSwitchArguments(version, folder, resultPath);
    if (!formatted) {
        DeleteFileA(resultPath);
        ErrorBox(CannotRepeatForQuotesText(folder));
        return;
    }
    const ElevatedStart started = StartSelfElevated(shell, self, *formatted);
    if (!started.isStarted) {
        DeleteFileA(resultPath);
        if (started.error != ERROR_CANCELLED)  // the player said no to the system's prompt
            ErrorBox(CannotRepeatText(started.error));
        return;
    }
    const DWORD exitCode = started.process.IsValid() ? WaitForExitCode(started.process) : 1;
    const ElevatedOutcome outcome = ReadElevatedOutcome(exitCode, resultPath);
    DeleteFileA(resultPath);
    if (!outcome.isSwitched) {
        ErrorBox(outcome.message);
        return;
    }
    // The repeat switched only the game folder; the copy of on.ini that the game reads as
    // this player, in this player's profile, is this process's to take away.
    const std::string shadowMarker = GameFolder(AbsoluteFolder(gameFolder)).ShadowMarker();
    const DWORD error = shadowMarker.empty() ? 0 : DeleteFileRetrying(shadowMarker);
    // The switch stands either way: what is left is said after it, not instead of it.
    if (error && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
        InfoBox(SwitchedButProfileCopyLeftText(outcome.message, shadowMarker, error));
    else
        InfoBox(outcome.message);
}

// True when the file could be changed with more rights: opened again with the rights a
// switch needs, it is refused for lack of them. Another program's hold gives a sharing
// violation instead (rights are checked first), and a file that opens was refused for
// some passing reason that an administrator would meet too.
bool CanRightsHelp(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;  // a folder named like the game file: no rights make it a file
    FileHandle probe(CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!probe.IsValid()) {
        const DWORD error = GetLastError();
        // A missing file: the folder itself refused a new one.
        return error == ERROR_ACCESS_DENIED || error == ERROR_FILE_NOT_FOUND;
    }
    // The file may be writable in a folder that is not (files made writable, the folder
    // left as the installer made it): a switch writes its new files beside the game files,
    // so the folder's refusal of a new one is a lack of rights too. The probe has the name
    // of the switch's own new file, which nothing else uses, and goes when it closes.
    const FileHandle newFile(CreateFileA(PreparedPathFor(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return !newFile.IsValid() && GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace

bool IsSystemAccessDenied(const Exception& failure)
{
    switch (failure.Kind()) {
    case FailureKind::FileNotCreated:
    case FailureKind::JournalUnreadable: {
        const auto& refused = static_cast<const EFCreateError&>(failure);
        return refused.Refusal() == FileRefusal::LackOfRights && CanRightsHelp(refused.FullPath());
    }
    // Nothing that rights would change: a name taken, a file held or a folder without the
    // game, the program's own refusals, and the failures that are no refusal at all.
    case FailureKind::KeptNameTaken:
    case FailureKind::EntryMissing:
    case FailureKind::FileNotDeleted:
    case FailureKind::SwitchBusy:
    case FailureKind::GameFolderNotWhole:
    case FailureKind::LinkRefused:
    case FailureKind::OtherNameRefused:
    case FailureKind::NoGame:
    case FailureKind::ShortWrite:
    case FailureKind::SettingsNotWritten:
    case FailureKind::NoFolderDialog:
        return false;
    }
    return false;
}

void NoteThisProgramsFile()
{
    char path[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return;
    const FileHandle file(CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
    if (file.IsValid())
        g_thisProgramsFile = IdentityOf(file.Get());
}

bool IsRepeatOffered(const Exception& failure)
{
    return !IsRunningAsAdministrator() && IsSystemAccessDenied(failure);
}

std::string UniversalPathOf(const std::string& path)
{
    if (path.size() < 3 || path[1] != ':' || (path[2] != '\\' && path[2] != '/'))
        return path;
    // Bound on use, so that the program's start does not load the network library.
    decltype(&::GetDriveTypeA) getDriveType = nullptr;
    if (!BindFunction(GetModuleHandleA("kernel32.dll"), "GetDriveTypeA", getDriveType) ||
        getDriveType(path.substr(0, 3).c_str()) != DRIVE_REMOTE)
        return path;
    decltype(&::WNetGetUniversalNameA) getUniversalName = nullptr;
    if (!BindFunction(LoadSystemLibrary("mpr.dll"), "WNetGetUniversalNameA", getUniversalName))
        return path;
    // The answer is a structure pointing into the same buffer.
    alignas(UNIVERSAL_NAME_INFOA) char buffer[sizeof(UNIVERSAL_NAME_INFOA) + MAX_PATH * 4] = {};
    DWORD size = sizeof buffer;
    if (getUniversalName(path.c_str(), UNIVERSAL_NAME_INFO_LEVEL, buffer, &size) != NO_ERROR)
        return path;
    const char* universal = reinterpret_cast<const UNIVERSAL_NAME_INFOA*>(buffer)->lpUniversalName;
    return universal && *universal ? std::string(universal) : path;
}

ElevatedOutcome ReadElevatedOutcome(unsigned long exitCode, const std::string& resultPath)
{
    const std::wstring message = ReadResultFile(resultPath);
    if (message.empty()) {
        return {false, RepeatWithoutResultText(exitCode == 0 || exitCode == kResultNotWrittenExitCode)};
    }
    return {exitCode == 0, message};
}

void OfferElevatedSwitch(const Exception& failure, GameVersion version, const GameFolder& folder)
{
    const HeldSelf self;
    if (!ErrorQuestionBox(FailureText(failure, FailureReader::ElevationOffer), ElevationQuestion(version)))
        return;
    if (self.Error()) {
        ErrorBox(CannotRepeatText(self.Error()));
        return;
    }
    // The folder of the game files, not the stored text again: a stored "C:\Juegos\AoK"
    // names the files "C:\Juegos\AoKEmpires2.exe", and "C:\Juegos\AoK\" would be another folder.
    RunElevatedSwitch(self, version, FolderOf(folder.ExePath()));
}
