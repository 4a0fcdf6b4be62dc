// Driver.h: starts the real Trobelin.exe in a folder of its own and works its window from
// outside, as a player would: clicks, message boxes, the path box. Runs in the same Wine
// desktop as the program, or their windows could not see each other.
#pragma once
#include "LinuxCommands.h"

#include "app/ControlIds.h"
#include "app/PlayerTexts.h"
#include "win32/WideText.h"

#include <windows.h>
#include <commctrl.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

struct BoxContent {
    std::string caption;
    std::string text;
    bool hasIcon = false;
    bool hasYesAndNo = false;  // Yes and No buttons instead of OK
};

// The program file's PE header, as far as the driver needs it.
struct ImageHeader {
    bool is32Bit = false;
    ULONGLONG preferredBase = 0;
    std::string dosHeader;  // the first bytes, to recognise the image in the running process
};

// Polls condition every 20 ms until it holds (true) or the time is up (false).
template <typename Condition>
bool WaitFor(Condition condition, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(20);
    }
    return true;
}

// An error box's text for a failure, as the driver's A functions read it: the program adds a
// full stop to a message ending in a letter, as every one of these does.
inline std::string ErrorShown(const std::exception& failure, FailureReader reader = FailureReader::Window)
{
    return AnsiFromWideMarked(FailureText(failure, reader) + L".");
}

// A message as the elevated repeat writes it into its result file: UTF-16, no mark.
inline std::string ResultFileBytes(const std::wstring& message)
{
    return std::string(reinterpret_cast<const char*>(message.data()), message.size() * sizeof(wchar_t));
}

// How a run that is to show nothing ended.
struct WatchedExit {
    DWORD exitCode = STILL_ACTIVE;  // STILL_ACTIVE if it did not end in time
    std::string windowShown;        // the first visible window of the program seen meanwhile; "" if none
};

// How the program is started.
struct StartOptions {
    std::string arguments;     // after the program's name
    bool isLimited = false;    // with a token that is not elevated, as a player's without UAC consent
    bool waitsForWindow = true;
    HANDLE output = nullptr;   // inheritable file or pipe handed to the program as its standard output
    // Without any standard handles, as Explorer starts a program. Otherwise Wine hands the
    // program the driver's own output (the test runner's pipe), as a batch file's would be.
    bool hasNoStandardHandles = false;
    // Its token judged as Windows judges it (TROBELIN_AS_ON_WINDOWS=1): under Wine the
    // administrator's token, which every process has, then counts as rights beyond the player's.
    bool judgesTokenAsOnWindows = false;
    // Instead of arguments: what the ANSI code page may lack, passed on as the player typed it.
    std::wstring wideArguments{};
};

class ProgramUnderTest {
public:
    // Copies the program into programFolder (unless the same program is there already) and
    // starts it there with currentFolder as its current directory.
    ProgramUnderTest(const std::string& programFolder, const std::string& currentFolder,
                     const StartOptions& options = {});
    ProgramUnderTest(const ProgramUnderTest&) = delete;
    ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;
    ~ProgramUnderTest();

    HWND MainWindow() const { return m_mainWindow; }
    // A child control by class and text, e.g. ("Button", "Version 2.0A").
    HWND Control(const char* className, const char* text) const;
    // A child control by its id in the program's layout.
    HWND Control(MainWindowControlId id) const;
    HWND PathBox() const { return Control(kPathBoxId); }
    HWND InstalledVersionLabel() const { return Control(kInstalledVersionLabelId); }
    // That label's text once it is awaited, or whatever it is after the time.
    std::string InstalledVersionShown(const std::string& awaited, DWORD timeoutMs = 10000) const;
    static std::string TextOf(HWND window);
    // The same in UTF-16: what the player reads whatever the ANSI code page.
    static std::wstring WideTextOf(HWND window);

    // Posts a click, so the driver is free while the program's handler runs.
    void Click(HWND button) const;
    // Waits for a message box of the program, reads it and presses its OK button (or the
    // button given, e.g. IDYES).
    BoxContent AnswerBox(DWORD timeoutMs = 60000, int button = IDOK) const;
    // Waits for a message box and closes it with a key (Enter or Esc) instead of the button.
    BoxContent CloseBoxWithKey(WPARAM key, DWORD timeoutMs = 60000) const;
    // True when no message box of the program shows within the time.
    bool HasNoBox(DWORD waitMs) const;
    // Closes the main window and returns the exit code.
    DWORD Close();
    // Waits for the program to end by itself; STILL_ACTIVE if it does not in time.
    DWORD WaitForExit(DWORD timeoutMs = 60000) const;
    // The same, watching all the while for any visible top-level window of the program: once
    // it has ended, a window or box it showed for a moment is gone without a trace.
    WatchedExit WaitForExitWatchingWindows(DWORD timeoutMs = 60000) const;
    // A message box of the program once it shows; null if none does in time.
    HWND WaitForBox(DWORD timeoutMs = 60000) const;
    // True once the window's thread has handled every message posted to it before the call
    // (a click, and whatever its handler posted); false if it has not in time.
    bool HasHandledWhatWasPosted(DWORD timeoutMs = 30000) const;
    // Has the window paint now if it has not yet, then as above: true once what its first
    // paint posts, the look at the game folder for the installed version's label, is done.
    bool HasDoneItsFirstPaintWork(DWORD timeoutMs = 30000) const;

    // The folder dialog: waits for it, selects a folder in it from outside (by item ID list,
    // which works for every drive), reads which tree item is selected, presses a button.
    HWND WaitForFolderDialog(DWORD timeoutMs = 60000) const;
    // Selects and waits until the tree shows the folder selected.
    bool SelectFolder(HWND dialog, const std::string& path) const;
    // The selected item's text, once it is awaitedName or after a few seconds.
    std::string SelectedFolderName(HWND dialog, const std::string& awaitedName = {}, DWORD timeoutMs = 8000) const;
    static void PressButton(HWND dialog, int id);
    // Presses "Cambiar" and waits for the folder dialog; null if none shows.
    HWND OpenFolderDialog() const;
    // Selects the folder in the dialog (none: the dialog's own selection stays), presses the
    // button and reads the box that follows. A folder that cannot be selected fails the case,
    // and its box text says so.
    BoxContent AnswerFolderDialog(HWND dialog, const std::string& folder, int button = IDOK) const;
    // Presses Cancel and waits until the program has handled it; true when no box followed.
    bool CancelFolderDialog(HWND dialog) const;

    // The text of the program's hint window once it shows, or "" if none shows in time.
    std::string VisibleHint(DWORD timeoutMs) const;
    // The hint window once it shows; null if none does in time.
    HWND WaitForHint(DWORD timeoutMs) const;

    HANDLE Process() const { return m_process.hProcess; }

private:
    BoxContent CloseBox(WPARAM key, DWORD timeoutMs, int button = IDOK) const;
    bool SendSelection(HWND dialog, const std::string& path) const;
    std::string ReadSelectedFolderName(HWND dialog) const;
    std::string ReadItemText(HWND tree, HTREEITEM item) const;
    // Walks the dialog's tree by the names its items show and selects the last.
    bool SelectByNames(HWND dialog, const std::vector<std::wstring>& names) const;
    // How far the program's addresses are shifted when seen from this process (not zero
    // only under an emulator), and whether the program is a 32-bit one.
    ULONGLONG AddressOffset() const;
    bool Is32Bit() const;
    const ImageHeader& Header() const;
    HWND FindTopLevel(const char* className, bool (*accept)(HWND) = nullptr) const;

    PROCESS_INFORMATION m_process{};
    HWND m_mainWindow = nullptr;
    // Read on first use.
    mutable std::optional<ImageHeader> m_header;
    mutable std::optional<ULONGLONG> m_addressOffset;
};

// How many handles the copies of the program in this session hold to the mutex by which they
// take turns to switch; the handle this opens to ask is not counted. A copy holds its handle
// from the moment it asks for its turn until its switch ends, so the count tells how many are
// switching or waiting (the test's own handle, if it holds one, counts too). 0 when none has it.
unsigned long HandlesOnTheSwitchMutex();

// The program under test: --program=PATH, or Trobelin.exe beside the driver.
std::string ProgramPath();
void SetProgramPath(const std::string& path);

// Runs "rundll32 <library>,Probe <window> <reportPath>" with the 32-bit rundll32, for a
// library of the tests beside the program (tests/probe) that reads the program's window from
// inside it; returns once it has ended. False, with the failure added, when it could not run.
bool RunProbe(const std::string& libraryName, HWND window, const std::string& reportPath);

// The application data folder (APPDATA) the programs the driver starts see: the run's own.
std::string ProfileFolderOfPrograms();

// The folder of the running driver, with its trailing backslash.
std::string ProgramFolderOfThisProcessForTests();

// The program's own embedded entry, read from its file.
std::string ProgramEntry(const char* name);

// A Unix symbolic link at link to target (both Windows paths), the only kind of link Wine
// 8 makes: its CreateSymbolicLinkW reports success and makes nothing, and it refuses to set
// a reparse point (a junction). Wine shows a linked folder as a reparse point whose tag it
// cannot read, and a linked file as a plain file. False where it could not be made.
bool MakeUnixLink(const std::string& link, const std::string& target);
