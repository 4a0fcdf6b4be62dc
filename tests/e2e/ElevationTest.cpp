// A game folder the system refuses to write: the error box offers to repeat the switch
// with administrator rights, and the program's second process does it and reports back.
// Wine elevates nothing and, run as root, writes anything; so the game folder is made
// unwritable for real with a read-only bind mount, and the program is started with the
// limited token Wine links to the driver's full one.
#include "Driver.h"

#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include "core/Errors.h"

namespace {

// Wine starts Linux programs through CreateProcess too, but gives no exit code for them:
// the caller checks the effect.
void RunLinux(std::string commandLine)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return;
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// The error a new file in the folder meets; 0 when it can be made (it is deleted again).
DWORD CreationErrorIn(const std::string& folder)
{
    const std::string probe = folder + "\\probe.tmp";
    const HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    CloseHandle(file);
    DeleteFileA(probe.c_str());
    return 0;
}

// Waits for a mount change to show; the Linux program may still be running, and under an
// emulator on a busy machine it can take more than a few seconds.
bool AwaitCreationError(const std::string& folder, DWORD expected)
{
    return WaitFor([&] { return CreationErrorIn(folder) == expected; }, 30000);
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

// target shows source's files, read-only to everyone, root too, until destroyed.
class ReadOnlyMount {
public:
    ReadOnlyMount(const std::string& source, const std::string& target)
        : m_windowsTarget(target), m_target(LinuxPathOf(target))
    {
        const std::string from = LinuxPathOf(source);
        if (from.empty() || m_target.empty())
            return;
        WriteBytes(source + "\\mounted.mark", "");  // seen through the target while it is mounted
        RunLinux("Z:\\bin\\mount --bind \"" + from + "\" \"" + m_target + "\"");
        RunLinux("Z:\\bin\\mount -o remount,bind,ro \"" + m_target + "\"");
        m_isMounted = true;
        m_isReadOnly = AwaitCreationError(target, ERROR_ACCESS_DENIED);
    }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;
    ~ReadOnlyMount()
    {
        if (!m_isMounted)
            return;
        RunLinux("Z:\\bin\\umount \"" + m_target + "\"");
        // Only an empty folder may be removed afterwards, not the source's files through it.
        WaitFor([&] { return !Exists(m_windowsTarget + "\\mounted.mark"); }, 5000);
    }
    bool IsReadOnly() const { return m_isReadOnly; }
    bool MakeWritable() const
    {
        RunLinux("Z:\\bin\\mount -o remount,bind,rw \"" + m_target + "\"");
        return AwaitCreationError(m_windowsTarget, 0);
    }

private:
    std::string m_windowsTarget;
    std::string m_target;
    bool m_isMounted = false;
    bool m_isReadOnly = false;
};

enum class BeforeAnswer { Nothing, MakeWritable, RemoveGameFolder };

}  // namespace

TEST(Elevation, RefusedSwitchIsOfferedAgainWithAdministratorRights)
{
    const std::string question = "Trobelin no tiene permisos de administrador para escribir en la carpeta del juego.\r"
                                 "\xbfRepetir el cambio a la versi\xf3n 2.0 con permisos de administrador?";
    struct Case {
        const char* name;
        bool isLimited;
        int answer;        // IDOK: a plain error box is expected, no offer
        BeforeAnswer before;
        std::string outcome;  // the box after the answer; empty: none
        const char* exe;      // the executable's content afterwards: an entry, or null for the old one
    };
    TempFolder root;
    const std::string source = root / "rw";
    const std::string mounted = root / "ro";
    const std::string game = mounted + "\\AoK";
    const std::string refused = ErrorShown(EFCreateError(game + "\\Empires2.exe", ERROR_ACCESS_DENIED));
    const Case cases[] = {
        {"administrator: nothing to offer", false, IDOK, BeforeAnswer::Nothing, "", nullptr},
        {"no", true, IDNO, BeforeAnswer::Nothing, "", nullptr},
        {"yes, and the second process may write", true, IDYES, BeforeAnswer::MakeWritable, "Cambiado a Empires 2.0!",
         "TESTFILE"},
        // Its own failure, not this one's, comes back: the folder is gone by the time it runs.
        {"yes, and the second process fails", true, IDYES, BeforeAnswer::RemoveGameFolder,
         ErrorShown(EFCreateError(game + "\\Empires2.exe", ERROR_PATH_NOT_FOUND)), nullptr},
    };
    CreateDirectoryA(source.c_str(), nullptr);
    CreateDirectoryA(mounted.c_str(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateDirectoryA((source + "\\AoK").c_str(), nullptr);
        WriteBytes(source + "\\AoK\\Empires2.exe", "old game");
        TempFolder program;
        WriteBytes(program / "aok.ini", "[Ruta]\r\nPath=" + game + "\\\r\n");
        ReadOnlyMount mount(source, mounted);
        if (!mount.IsReadOnly())
            GTEST_SKIP() << "a read-only bind mount needs root and Wine";
        if (CreationErrorIn(game) != ERROR_ACCESS_DENIED) {  // the system's own refusal
            ADD_FAILURE() << "the read-only mount lets files be created";
            continue;
        }

        ProgramUnderTest app(program.Path(), program.Path(), StartOptions{"", c.isLimited, true});
        if (!app.MainWindow())
            continue;  // the driver has reported it
        app.Click(app.Control("Button", "Version 2.0"));
        if (c.before != BeforeAnswer::Nothing) {
            // While the offer is up: the second process finds the folder as it is then.
            WaitFor([] { return FindWindowA("#32770", "Trobelin") != nullptr; }, 30000);
            EXPECT_TRUE(mount.MakeWritable());
            if (c.before == BeforeAnswer::RemoveGameFolder)
                RemoveTree(game);
        }
        const BoxContent first = app.AnswerBox(60000, c.answer);
        EXPECT_TRUE(first.hasIcon);
        EXPECT_EQ(first.hasYesAndNo, c.isLimited);
        EXPECT_EQ(first.text, c.isLimited ? refused + "\r\r" + question : refused);
        if (c.outcome.empty()) {
            EXPECT_TRUE(app.HasNoBox(1500));
        } else {
            const BoxContent outcome = app.AnswerBox();
            EXPECT_EQ(outcome.text, c.outcome);
            EXPECT_EQ(outcome.hasIcon, c.outcome != "Cambiado a Empires 2.0!");
        }
        EXPECT_TRUE(IsWindowEnabled(app.MainWindow()));
        if (c.exe) {
            EXPECT_TRUE(HoldsBytes(game + "\\Empires2.exe", ProgramEntry(c.exe)));
            // The label shows what the second process installed.
            EXPECT_EQ(app.InstalledVersionShown("Versi\xf3n instalada: 2.0"), "Versi\xf3n instalada: 2.0");
        } else if (c.before != BeforeAnswer::RemoveGameFolder) {
            EXPECT_EQ(ReadBytes(game + "\\Empires2.exe"), "old game");
        }
        EXPECT_EQ(app.Close(), 0u);
    }
}
