// Elevation.cpp: asks whether to repeat a refused switch as administrator, runs the second
// process and reads back its outcome.
#include "Elevation.h"

#include "Application.h"
#include "BoundFunction.h"
#include "DisabledWindows.h"
#include "MessageBoxes.h"
#include "ShellLibrary.h"

#include "../core/CommandLine.h"
#include "../core/Handles.h"
#include "../core/SideFiles.h"

#include <windows.h>

namespace {

// advapi32's token functions, loaded where they are needed: the offer is rare.
struct TokenFunctions {
    // Each pointer takes its type from the Windows declaration through decltype, which evaluates
    // nothing and so makes no import. All stay null until LoadTokenFunctions fills them.
    decltype(&::OpenProcessToken) OpenProcessToken = nullptr;
    decltype(&::GetTokenInformation) GetTokenInformation = nullptr;
    decltype(&::AllocateAndInitializeSid) AllocateAndInitializeSid = nullptr;
    decltype(&::CheckTokenMembership) CheckTokenMembership = nullptr;
    decltype(&::FreeSid) FreeSid = nullptr;
};

// The chain stops at the first name that cannot be bound and leaves the later pointers null, so
// the struct may be used only after a true result.
bool LoadTokenFunctions(TokenFunctions& functions)
{
    const HMODULE advapi = LoadLibraryA("advapi32.dll");
    return advapi && BindFunction(advapi, "OpenProcessToken", functions.OpenProcessToken) &&
           BindFunction(advapi, "GetTokenInformation", functions.GetTokenInformation) &&
           BindFunction(advapi, "AllocateAndInitializeSid", functions.AllocateAndInitializeSid) &&
           BindFunction(advapi, "CheckTokenMembership", functions.CheckTokenMembership) &&
           BindFunction(advapi, "FreeSid", functions.FreeSid);
}

// Builds the SID of the Administrators group and asks the system whether the caller's token holds
// it as an enabled group. A failed step counts as not a member.
bool IsAdministratorsMember(const TokenFunctions& functions)
{
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    // Two sub-authorities are in use, 32 and 544, giving S-1-5-32-544; the six zeros fill the
    // places left of the eight.
    if (!functions.AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS,
                                            0, 0, 0, 0, 0, 0, &administrators))
        return false;
    BOOL isMember = FALSE;
    // A null token means the one the calling thread runs under. The SID is ours to free, whatever
    // the check returned.
    const BOOL isChecked = functions.CheckTokenMembership(nullptr, administrators, &isMember);
    functions.FreeSid(administrators);
    return isChecked && isMember;
}

// Runs the message loop until the process ends, so the window still paints. Input cannot
// reach it: the caller has disabled the program's windows.
void WaitPumpingMessages(HANDLE process)
{
    // PeekMessageA takes WM_QUIT out of the queue, so the request and its code are kept here and
    // posted again after the wait. Otherwise the main loop would never learn of it.
    bool hasQuit = false;
    int quitCode = 0;
    // With one handle, WAIT_OBJECT_0 means the process has ended and WAIT_OBJECT_0 + 1 that
    // messages have arrived. Any other result, a failed wait included, ends the loop too.
    while (MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG message;
        // The queue must be emptied before waiting again: the wait wakes for new input only, not
        // for messages already seen and left behind.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                hasQuit = true;
                quitCode = static_cast<int>(message.wParam);
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    if (hasQuit)
        PostQuitMessage(quitCode);  // for the main loop, once this handler has returned
}

// Returns at most the first 4096 bytes, unconverted. A file that cannot be opened or read gives
// the same empty string as an empty one, and the caller treats both as no message.
std::string ReadResultFile(const std::string& path)
{
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return {};
    char buffer[4096];
    DWORD length = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &length, nullptr))
        return {};
    return std::string(buffer, length);
}

// The game folder as an absolute path with its backslash: the second process starts in
// another current directory.
std::string AbsoluteFolder(const std::string& folder)
{
    // An empty folder stands for the current directory. "C:\Juegos\AoK" becomes "C:\Juegos\AoK\",
    // and a path that already ends in a backslash is kept. The check for empty comes first because
    // back() needs at least one character.
    std::string absolute = FullPathOf(folder.empty() ? "." : folder);
    if (!absolute.empty() && absolute.back() != '\\')
        absolute += '\\';
    return absolute;
}

// Makes the result file, starts this executable again with its name in the arguments, waits, then
// shows what the second process wrote. The exit code chooses the kind of box, the file only
// supplies the text.
void RunElevatedSwitch(GameVersion version, const std::string& gameFolder)
{
    const ShellLibrary& shell = ShellLibrary::Get();
    char temporaryFolder[MAX_PATH + 1] = {};
    char resultPath[MAX_PATH] = {};
    // With 0 as its number, GetTempFileNameA also creates the file, empty. From here on it has to
    // be deleted, both when the start fails and after the outcome is read.
    if (!shell.CanStartElevated() || !GetTempPathA(sizeof temporaryFolder, temporaryFolder) ||
        !GetTempFileNameA(temporaryFolder, "tro", 0, resultPath)) {
        ErrorBox("No se puede repetir el cambio con permisos de administrador");
        return;
    }
    char self[MAX_PATH * 4] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    // Kept in a named variable because lpParameters points into it until ExecuteEx returns.
    const std::string arguments = FormatSwitchArguments(version, AbsoluteFolder(gameFolder), resultPath);

    SHELLEXECUTEINFOA execute{};
    execute.cbSize = sizeof execute;
    // The first flag makes the shell hand back a process handle, which is needed for the wait and
    // must be closed here. The second keeps the shell from showing its own error box, since
    // failures are reported below.
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    execute.hwnd = Application::MainWindow();
    execute.lpVerb = "runas";
    execute.lpFile = self;
    execute.lpParameters = arguments.c_str();
    execute.nShow = SW_SHOWNORMAL;
    if (!shell.ExecuteEx(&execute)) {
        // Read before DeleteFileA, which may overwrite the thread's last error.
        const DWORD error = GetLastError();
        DeleteFileA(resultPath);
        if (error != ERROR_CANCELLED)  // the player said no to the system's prompt
            ErrorBox("No se puede repetir el cambio con permisos de administrador. " + SystemErrorText(error));
        return;
    }
    // Stays 1, a failure, when the shell gives no process handle to wait on.
    DWORD exitCode = 1;
    if (execute.hProcess) {
        {
            // The block ends the disabling before the outcome is shown, so the box gets an enabled
            // owner.
            DisabledWindows disabled;
            WaitPumpingMessages(execute.hProcess);
        }
        // The code can be read only while the handle is open, and is final only because the wait
        // came first.
        GetExitCodeProcess(execute.hProcess, &exitCode);
        CloseHandle(execute.hProcess);
    }
    const std::string message = ReadResultFile(resultPath);
    DeleteFileA(resultPath);
    // Success without a message passes silently; a failure without one still gets a general text,
    // so it cannot go unnoticed.
    if (exitCode == 0) {
        if (!message.empty())
            InfoBox(message);
    } else {
        ErrorBox(message.empty() ? "El cambio con permisos de administrador no ha terminado" : message);
    }
}

}  // namespace

// Asks the token for its elevation and turns to group membership only if that query fails. If the
// functions or the token cannot be had, the answer is false.
bool IsRunningAsAdministrator()
{
    TokenFunctions functions;
    if (!LoadTokenFunctions(functions))
        return false;
    HANDLE token = nullptr;
    if (!functions.OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    // Windows XP knows no elevation and refuses the class; there the group decides.
    const bool isKnown = functions.GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size);
    CloseHandle(token);
    return isKnown ? elevation.TokenIsElevated != 0 : IsAdministratorsMember(functions);
}

bool IsSystemAccessDenied(const EFCreateError& failure)
{
    return failure.SystemError() == ERROR_ACCESS_DENIED && !failure.IsOwnRefusal();
}

std::string ElevationQuestion(GameVersion version)
{
    // The text is Windows-1252, and \r starts the second line. A hex escape runs on through every
    // hex digit after it: here R and n end the two escapes, but a letter from a to f would need
    // the literal split.
    return std::string("Trobelin no tiene permisos de administrador para escribir en la carpeta del juego.\r"
                       "\xbfRepetir el cambio a la versi\xf3n ") +
           NameOf(version) + " con permisos de administrador?";
}

void OfferElevatedSwitch(const EFCreateError& failure, GameVersion version, const std::string& gameFolder)
{
    // The failure is shown in either case; without a Yes nothing else happens.
    if (ErrorQuestionBox(failure.what(), ElevationQuestion(version)))
        RunElevatedSwitch(version, gameFolder);
}
