// Driver.cpp: starting the program, finding its windows and reaching into its memory.
#include "Driver.h"

#include "Files.h"
#include "TopLevelWindows.h"

#include "window/ShellItems.h"

#include <commctrl.h>
#include <shlobj.h>
#include <winternl.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

std::string g_programPath;

bool HasFolderTree(HWND window)
{
    return FindWindowExA(window, nullptr, WC_TREEVIEWA, nullptr) != nullptr;
}

bool IsMessageBox(HWND window)
{
    return !HasFolderTree(window);
}

// The program file's PE header: its machine and preferred image base.
ImageHeader ReadImageHeader(const std::string& path)
{
    ImageHeader header;
    const std::string bytes = ReadBytes(path, 4096);
    if (bytes.size() < sizeof(IMAGE_DOS_HEADER))
        return header;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
    const size_t ntOffset = static_cast<size_t>(dos->e_lfanew);
    if (ntOffset + sizeof(IMAGE_NT_HEADERS64) > bytes.size())
        return header;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes.data() + ntOffset);
    header.is32Bit = nt->FileHeader.Machine == IMAGE_FILE_MACHINE_I386;
    header.preferredBase = header.is32Bit
        ? nt->OptionalHeader.ImageBase
        : reinterpret_cast<const IMAGE_NT_HEADERS64*>(nt)->OptionalHeader.ImageBase;
    header.dosHeader = bytes.substr(0, ntOffset + 4);
    return header;
}

// Under qemu's user-mode emulator (machines that cannot run 32-bit code natively), a 32-bit
// program's own addresses are seen shifted from outside: the emulator keeps its guest space
// at an offset in the real process. The offset is found where the program's image appears.
ULONGLONG FindAddressOffset(HANDLE process, const ImageHeader& header)
{
    std::string seen(header.dosHeader.size(), '\0');
    for (ULONGLONG offset = 0; offset <= 0x1000000; offset += 0x1000) {
        SIZE_T read = 0;
        if (ReadProcessMemory(process, reinterpret_cast<void*>(header.preferredBase + offset), seen.data(),
                              seen.size(), &read) &&
            read == seen.size() && seen == header.dosHeader)
            return offset;
    }
    ADD_FAILURE() << "the program's image was not found in its process";
    return 0;
}

// Memory inside the program, for messages whose pointers the system does not carry across.
// Address() is the address as the program sees it, to put in a message; reads and writes
// go through the address as seen from outside.
class RemoteMemory {
public:
    RemoteMemory(HANDLE process, size_t size, ULONGLONG addressOffset)
        : m_process(process),
          m_address(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)),
          m_offset(addressOffset) {}
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;
    ~RemoteMemory() { if (m_address) VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE); }
    ULONGLONG Address() const { return reinterpret_cast<ULONGLONG>(m_address); }
    bool Write(const void* bytes, size_t size, size_t offset = 0) const
    {
        return m_address && WriteProcessMemory(m_process, Outside(offset), bytes, size, nullptr);
    }
    bool Read(void* bytes, size_t size, size_t offset = 0) const
    {
        return m_address && ReadProcessMemory(m_process, Outside(offset), bytes, size, nullptr);
    }

private:
    void* Outside(size_t offset) const { return reinterpret_cast<void*>(Address() + m_offset + offset); }

    HANDLE m_process;
    void* m_address;
    ULONGLONG m_offset;
};

// TVITEMA as a 32-bit program lays it out: every pointer and handle is four bytes.
struct TreeItem32 {
    UINT mask;
    DWORD item;
    UINT state;
    UINT stateMask;
    DWORD text;
    int textMax;
    int image;
    int selectedImage;
    int children;
    DWORD param;
};
static_assert(sizeof(TreeItem32) == 40);

// A name as the ANSI tree messages give it back.
std::string AnsiOf(const std::wstring& text)
{
    const int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(length > 0 ? static_cast<size_t>(length - 1) : 0, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, ansi.data(), length, nullptr, nullptr);
    return ansi;
}

}  // namespace

std::string ProfileFolderOfPrograms()
{
    char buffer[MAX_PATH * 4] = {};
    const DWORD length = GetEnvironmentVariableA("APPDATA", buffer, sizeof buffer);
    return length < sizeof buffer ? std::string(buffer, length) : std::string();
}

std::string ProgramFolderOfThisProcessForTests()
{
    const std::string path = TrobelinPath();
    return path.substr(0, path.find_last_of('\\') + 1);
}

bool RunProbe(const std::string& libraryName, HWND window, const std::string& reportPath)
{
    const std::string program = ProgramPath();
    const std::string library = program.substr(0, program.find_last_of("\\/") + 1) + libraryName;
    if (GetFileAttributesA(library.c_str()) == INVALID_FILE_ATTRIBUTES) {
        ADD_FAILURE() << "no probe library at " << library;
        return false;
    }
    char windowHex[32];
    std::snprintf(windowHex, sizeof windowHex, "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(window)));
    std::string commandLine = "C:\\windows\\syswow64\\rundll32.exe " + library + ",Probe " + windowHex + " " + reportPath;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        ADD_FAILURE() << "cannot start " << commandLine << ": error " << GetLastError();
        return false;
    }
    const DWORD waited = WaitForSingleObject(process.hProcess, 120000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(waited, WAIT_OBJECT_0) << "the probe did not end";
    return waited == WAIT_OBJECT_0;
}

std::string ProgramPath()
{
    return g_programPath.empty() ? TrobelinPath() : g_programPath;
}

void SetProgramPath(const std::string& path)
{
    g_programPath = path;
}

std::string ProgramEntry(const char* name)
{
    const HMODULE image =
        LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    const std::string bytes = image ? EntryBytes(image, name) : "<cannot load program>";
    if (image)
        FreeLibrary(image);
    return bytes;
}

namespace {

// The limited token Wine links to every full one (Windows gives the linked token only at
// impersonation level, so there this needs a different route).
HANDLE LimitedToken()
{
    HANDLE own = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &own))
        return nullptr;
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    const BOOL isFound = GetTokenInformation(own, TokenLinkedToken, &linked, sizeof linked, &size);
    CloseHandle(own);
    return isFound ? linked.LinkedToken : nullptr;
}

}  // namespace

ProgramUnderTest::ProgramUnderTest(const std::string& programFolder, const std::string& currentFolder,
                                   const StartOptions& options)
{
    const std::string program = programFolder + "\\Trobelin.exe";
    // A copy put in place by the test (a folder it has made read-only since) is started as it is.
    if (!CopyFileA(ProgramPath().c_str(), program.c_str(), FALSE) && ReadBytes(program) != ReadBytes(ProgramPath())) {
        ADD_FAILURE() << "cannot copy " << ProgramPath();
        return;
    }
    std::string commandLine = "\"" + program + "\"";
    if (!options.arguments.empty())
        commandLine.append(" ").append(options.arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    HANDLE token = options.isLimited ? LimitedToken() : nullptr;
    if (options.isLimited && !token) {
        ADD_FAILURE() << "no limited token: error " << GetLastError();
        return;
    }
    if (options.output || options.hasNoStandardHandles) {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdOutput = options.output;
    }
    const BOOL inherits = options.output != nullptr;
    // The program inherits the driver's environment, changed only for this start.
    SetEnvironmentVariableA("TROBELIN_AS_ON_WINDOWS", options.judgesTokenAsOnWindows ? "1" : nullptr);
    STARTUPINFOW wideStartup{};
    wideStartup.cb = sizeof wideStartup;
    wideStartup.dwFlags = startup.dwFlags;
    wideStartup.hStdOutput = startup.hStdOutput;
    std::wstring wideCommandLine = L"\"" + WideFromAnsi(program) + L"\" " + options.wideArguments;
    const BOOL isStarted =
        !options.wideArguments.empty()
            ? CreateProcessW(WideFromAnsi(program).c_str(), wideCommandLine.data(), nullptr, nullptr, inherits, 0,
                             nullptr, WideFromAnsi(currentFolder).c_str(), &wideStartup, &m_process)
        : token ? CreateProcessAsUserA(token, program.c_str(), commandLine.data(), nullptr, nullptr, inherits, 0,
                                     nullptr, currentFolder.c_str(), &startup, &m_process)
              : CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, inherits, 0, nullptr,
                               currentFolder.c_str(), &startup, &m_process);
    SetEnvironmentVariableA("TROBELIN_AS_ON_WINDOWS", nullptr);
    if (token)
        CloseHandle(token);
    if (!isStarted) {
        ADD_FAILURE() << "cannot start " << program << ": error " << GetLastError();
        return;
    }
    if (!options.waitsForWindow)
        return;
    // A 32-bit program on a machine that cannot run 32-bit code natively starts slowly.
    if (!WaitFor([&] { return (m_mainWindow = FindTopLevel("TrobelinMainWindow")) != nullptr; }, 300000))
        ADD_FAILURE() << "the main window did not appear";
}

const ImageHeader& ProgramUnderTest::Header() const
{
    if (!m_header)  // asked for again and again while the driver polls the folder tree
        m_header = ReadImageHeader(ProgramPath());
    return *m_header;
}

ULONGLONG ProgramUnderTest::AddressOffset() const
{
    if (!m_addressOffset)
        m_addressOffset = FindAddressOffset(m_process.hProcess, Header());
    return *m_addressOffset;
}

bool ProgramUnderTest::Is32Bit() const
{
    return Header().is32Bit;
}

ProgramUnderTest::~ProgramUnderTest()
{
    if (!m_process.hProcess)
        return;
    if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(m_process.hProcess, 99);
        WaitForSingleObject(m_process.hProcess, 10000);
    }
    CloseHandle(m_process.hThread);
    CloseHandle(m_process.hProcess);
}

HWND ProgramUnderTest::FindTopLevel(const char* className, bool (*accept)(HWND)) const
{
    return FindVisibleTopLevel(m_process.dwProcessId, className, accept);
}

HWND ProgramUnderTest::Control(const char* className, const char* text) const
{
    return m_mainWindow ? FindWindowExA(m_mainWindow, nullptr, className, text) : nullptr;
}

HWND ProgramUnderTest::Control(MainWindowControlId id) const
{
    return m_mainWindow ? GetDlgItem(m_mainWindow, id) : nullptr;
}

std::string ProgramUnderTest::InstalledVersionShown(const std::string& awaited, DWORD timeoutMs) const
{
    std::string text;
    WaitFor([&] { return (text = TextOf(InstalledVersionLabel())) == awaited; }, timeoutMs);
    return text;
}

std::string ProgramUnderTest::TextOf(HWND window)
{
    char buffer[4096] = {};
    // WM_GETTEXT is carried across processes; GetWindowText would not ask the control.
    const LRESULT length = SendMessageA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    return std::string(buffer, static_cast<size_t>(length));
}

std::wstring ProgramUnderTest::WideTextOf(HWND window)
{
    wchar_t buffer[4096] = {};
    // Carried to a Unicode window in UTF-16, with no code page in between.
    const LRESULT length = SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer));
    return std::wstring(buffer, static_cast<size_t>(length));
}

void ProgramUnderTest::Click(HWND button) const
{
    PostMessageA(button, BM_CLICK, 0, 0);
}

BoxContent ProgramUnderTest::AnswerBox(DWORD timeoutMs, int button) const
{
    return CloseBox(0, timeoutMs, button);
}

BoxContent ProgramUnderTest::CloseBoxWithKey(WPARAM key, DWORD timeoutMs) const
{
    return CloseBox(key, timeoutMs);
}

BoxContent ProgramUnderTest::CloseBox(WPARAM key, DWORD timeoutMs, int button) const
{
    BoxContent content;
    HWND box = nullptr;
    if (!WaitFor([&] { return (box = FindTopLevel("#32770", IsMessageBox)) != nullptr; }, timeoutMs)) {
        ADD_FAILURE() << "no message box appeared";
        return content;
    }
    char caption[256] = {};
    GetWindowTextA(box, caption, sizeof caption);
    content.caption = caption;
    char text[4096] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    content.text = text;
    const HWND icon = GetDlgItem(box, 0x440);  // the message box's icon control
    content.hasIcon = icon && IsWindowVisible(icon) && SendMessageA(icon, STM_GETICON, 0, 0) != 0;
    content.hasYesAndNo = GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO) && !GetDlgItem(box, IDOK);
    if (key) {
        // The keys go to the focused button of the box, as a keyboard's would.
        PostMessageA(GetDlgItem(box, IDOK), WM_KEYDOWN, key, 1);
        PostMessageA(GetDlgItem(box, IDOK), WM_KEYUP, key, 0xC0000001);
    } else {
        PostMessageA(GetDlgItem(box, button), BM_CLICK, 0, 0);
    }
    if (!WaitFor([&] { return !IsWindow(box); }, 10000))
        ADD_FAILURE() << "the message box did not close";
    return content;
}

bool ProgramUnderTest::HasNoBox(DWORD waitMs) const
{
    return !WaitFor([&] { return FindTopLevel("#32770", IsMessageBox) != nullptr; }, waitMs);
}

DWORD ProgramUnderTest::Close()
{
    PostMessageA(m_mainWindow, WM_CLOSE, 0, 0);
    return WaitForExit(60000);
}

DWORD ProgramUnderTest::WaitForExit(DWORD timeoutMs) const
{
    if (!m_process.hProcess || WaitForSingleObject(m_process.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return STILL_ACTIVE;
    DWORD exitCode = 0;
    GetExitCodeProcess(m_process.hProcess, &exitCode);
    return exitCode;
}

WatchedExit ProgramUnderTest::WaitForExitWatchingWindows(DWORD timeoutMs) const
{
    WatchedExit watched;
    if (!m_process.hProcess)
        return watched;
    const DWORD start = GetTickCount();
    for (;;) {
        // As often as WaitFor looks: a box the program shows stays until it is answered.
        const bool hasEnded = WaitForSingleObject(m_process.hProcess, 20) == WAIT_OBJECT_0;
        if (watched.windowShown.empty()) {
            if (const HWND window = FindTopLevel(nullptr)) {
                char className[64] = {};
                GetClassNameA(window, className, sizeof className);
                char text[256] = {};
                GetWindowTextA(window, text, sizeof text);
                watched.windowShown = std::string(className) + " \"" + text + "\"";
            }
        }
        if (hasEnded) {
            GetExitCodeProcess(m_process.hProcess, &watched.exitCode);
            return watched;
        }
        if (GetTickCount() - start > timeoutMs)
            return watched;
    }
}

HWND ProgramUnderTest::WaitForBox(DWORD timeoutMs) const
{
    HWND box = nullptr;
    WaitFor([&] { return (box = FindTopLevel("#32770", IsMessageBox)) != nullptr; }, timeoutMs);
    return box;
}

bool ProgramUnderTest::HasHandledWhatWasPosted(DWORD timeoutMs) const
{
    // A thread handles the messages posted to it in the order they came, so once a message
    // posted now has had its effect, every earlier one has been handled. The effect is the
    // path box's modified flag, which the program never reads; it is put back afterwards.
    const HWND box = PathBox();
    const auto modified = [box, timeoutMs](DWORD_PTR& flag) {
        return SendMessageTimeoutA(box, EM_GETMODIFY, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &flag) != 0;
    };
    DWORD_PTR before = 0;
    if (!box || !modified(before))
        return false;
    const bool marked = before == 0;
    PostMessageA(box, EM_SETMODIFY, marked, 0);
    const bool isHandled = WaitFor([&] {
        DWORD_PTR now = 0;
        return modified(now) && (now != 0) == marked;
    }, timeoutMs);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(box, EM_SETMODIFY, before != 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &ignored);
    return isHandled;
}

bool ProgramUnderTest::HasDoneItsFirstPaintWork(DWORD timeoutMs) const
{
    // The paint is sent to the window, so its first one has run, and posted its work, when
    // this returns.
    return m_mainWindow && UpdateWindow(m_mainWindow) && HasHandledWhatWasPosted(timeoutMs);
}

HWND ProgramUnderTest::WaitForFolderDialog(DWORD timeoutMs) const
{
    HWND dialog = nullptr;
    WaitFor([&] { return (dialog = FindTopLevel("#32770", HasFolderTree)) != nullptr; }, timeoutMs);
    return dialog;
}

HWND ProgramUnderTest::OpenFolderDialog() const
{
    Click(Control(kChooseFolderButtonId));
    return WaitForFolderDialog();
}

BoxContent ProgramUnderTest::AnswerFolderDialog(HWND dialog, const std::string& folder, int button) const
{
    if (!folder.empty() && !SelectFolder(dialog, folder)) {
        ADD_FAILURE() << "cannot select " << folder << " in the folder dialog";
        return BoxContent{"", "(the folder dialog did not select " + folder + ")"};
    }
    PressButton(dialog, button);
    return AnswerBox();
}

bool ProgramUnderTest::CancelFolderDialog(HWND dialog) const
{
    PressButton(dialog, IDCANCEL);
    if (!WaitFor([&] { return !IsWindow(dialog); }, 30000)) {
        ADD_FAILURE() << "the folder dialog stayed open after Cancel";
        return false;
    }
    // A box the handler shows runs its own message loop, which handles what is posted too:
    // once that is done, any box is up.
    return HasHandledWhatWasPosted() && HasNoBox(0);
}

bool ProgramUnderTest::SelectFolder(HWND dialog, const std::string& path) const
{
    // Wine finds the folder only when no folder on the way changed since its tree listed it;
    // on a busy machine (files written into Temp or /tmp meanwhile) the dialog's own search
    // misses, and its tree cannot list a folder twice. The tree is then walked by the names
    // its items show, as the program itself does.
    const std::string leaf = path.substr(path.find_last_of('\\') + 1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!SendSelection(dialog, path))
            return false;
        if (SelectedFolderName(dialog, leaf, 3000) == leaf)
            return true;
    }
    return SelectByNames(dialog, ShellNamesAlong(path)) && SelectedFolderName(dialog, leaf) == leaf;
}

bool ProgramUnderTest::SelectByNames(HWND dialog, const std::vector<std::wstring>& names) const
{
    const HWND tree = FindWindowExA(dialog, nullptr, WC_TREEVIEWA, nullptr);
    const auto itemAfter = [tree](HTREEITEM item, WPARAM relation) {
        return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
    };
    HTREEITEM item = itemAfter(itemAfter(nullptr, TVGN_ROOT), TVGN_CHILD);
    for (size_t depth = 0; depth < names.size(); ++depth) {
        const std::string name = AnsiOf(names[depth]);
        while (item && ReadItemText(tree, item) != name)
            item = itemAfter(item, TVGN_NEXT);
        if (!item)
            return false;
        if (depth + 1 < names.size()) {
            SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
            item = itemAfter(item, TVGN_CHILD);
        }
    }
    return item && SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

bool ProgramUnderTest::SendSelection(HWND dialog, const std::string& path) const
{
    // The path is in the ANSI code page, as the program and its folders name it.
    std::wstring wide(path.size() + 1, L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), static_cast<int>(wide.size())));
    if (wide.empty())
        return false;
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHParseDisplayName(wide.c_str(), nullptr, &list, 0, nullptr)))
        return false;
    const UINT size = ILGetSize(list);
    RemoteMemory remote(m_process.hProcess, size, AddressOffset());
    const bool isWritten = remote.Write(list, size);
    CoTaskMemFree(list);
    if (!isWritten)
        return false;
    SendMessageA(dialog, BFFM_SETSELECTIONA, FALSE, static_cast<LPARAM>(remote.Address()));
    return true;
}

std::string ProgramUnderTest::SelectedFolderName(HWND dialog, const std::string& awaitedName, DWORD timeoutMs) const
{
    std::string name;
    WaitFor([&] { return (name = ReadSelectedFolderName(dialog)) == awaitedName || awaitedName.empty(); }, timeoutMs);
    return name;
}

std::string ProgramUnderTest::ReadSelectedFolderName(HWND dialog) const
{
    const HWND tree = FindWindowExA(dialog, nullptr, WC_TREEVIEWA, nullptr);
    const auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!item)
        return "<nothing selected>";
    return ReadItemText(tree, item);
}

std::string ProgramUnderTest::ReadItemText(HWND tree, HTREEITEM item) const
{
    constexpr size_t kTextSize = 260;
    RemoteMemory remote(m_process.hProcess, sizeof(TVITEMA) + kTextSize, AddressOffset());
    const ULONGLONG textAddress = remote.Address() + sizeof(TVITEMA);
    if (Is32Bit()) {
        TreeItem32 request{};
        request.mask = TVIF_TEXT;
        request.item = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(item));
        request.text = static_cast<DWORD>(textAddress);
        request.textMax = kTextSize;
        remote.Write(&request, sizeof request);
    } else {
        TVITEMA request{};
        request.mask = TVIF_TEXT;
        request.hItem = item;
        request.pszText = reinterpret_cast<char*>(textAddress);
        request.cchTextMax = kTextSize;
        remote.Write(&request, sizeof request);
    }
    SendMessageA(tree, TVM_GETITEMA, 0, static_cast<LPARAM>(remote.Address()));
    char text[kTextSize] = {};
    remote.Read(text, kTextSize - 1, sizeof(TVITEMA));
    return text;
}

void ProgramUnderTest::PressButton(HWND dialog, int id)
{
    PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

HWND ProgramUnderTest::WaitForHint(DWORD timeoutMs) const
{
    HWND hint = nullptr;
    WaitFor([&] { return (hint = FindTopLevel(TOOLTIPS_CLASSA)) != nullptr; }, timeoutMs);
    return hint;
}

std::string ProgramUnderTest::VisibleHint(DWORD timeoutMs) const
{
    const HWND hint = WaitForHint(timeoutMs);
    return hint ? TextOf(hint) : "";
}

unsigned long HandlesOnTheSwitchMutex()
{
    const HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, "Local\\Trobelin.Switch");
    if (!mutex)
        return 0;
    PUBLIC_OBJECT_BASIC_INFORMATION info{};
    const NTSTATUS status = NtQueryObject(mutex, ObjectBasicInformation, &info, sizeof info, nullptr);
    CloseHandle(mutex);
    return status >= 0 && info.HandleCount > 0 ? info.HandleCount - 1 : 0;
}

// Returns once the link shows.
bool MakeUnixLink(const std::string& link, const std::string& target)
{
    if (!MakeUnixSymbolicLink(link, target))
        return false;
    return WaitFor([&] { return GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES; }, 30000);
}
