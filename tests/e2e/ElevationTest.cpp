// A game folder the system refuses to write: the error box offers to repeat the switch
// with administrator rights, and the program's second process does it and reports back.
// Wine elevates nothing and, run as root, writes anything; so the game folder is made
// unwritable for real with a read-only bind mount, and the program is started with the
// limited token Wine links to the driver's full one.
#include "Driver.h"

#include "Files.h"
#include "ReadOnlyMount.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include "core/Errors.h"

namespace {

enum class BeforeAnswer { Nothing, TryToReplaceTheProgram, MakeWritable, RemoveGameFolder };

// A game folder mounted read-only over "rw" (its Empires2.exe "old game"), which aok.ini in
// the program's folder names.
struct GameOnAReadOnlyMount {
    TempFolder root, program;
    std::string source = root / "rw";
    std::string game = root / "ro";
    bool isLaid = Lay();
    ReadOnlyMount mount{source, game};

    bool Lay() const
    {
        CreateDirectoryA(source.c_str(), nullptr);
        CreateDirectoryA(game.c_str(), nullptr);
        WriteBytes(source + "\\Empires2.exe", "old game");
        WriteBytes(program / "aok.ini", "[Ruta]\r\nPath=" + game + "\\\r\n");
        return true;
    }
};

}  // namespace

TEST(Elevation, RefusedSwitchIsOfferedAgainWithAdministratorRights)
{
    const std::string question = AnsiFromWideMarked(ElevationQuestion(GameVersion::V20));
    struct Case {
        const char* name;
        bool isLimited;
        int answer;        // IDOK: a plain error box is expected, no offer
        BeforeAnswer before;
        std::string outcome;  // the box after the answer; empty: none
        const char* exe;      // the executable's content afterwards: an entry, or null for the old one
        bool isStoredWithoutBackslash = false;
        bool isReadOnlyFile = false;  // a CD's read-only bit, which this user cannot clear
        bool isProgramReplacedFirst = false;  // renamed while it runs, another file put at its name
    };
    TempFolder root;
    const std::string source = root / "rw";
    const std::string mounted = root / "ro";
    const std::string game = mounted + "\\AoK";
    const EFCreateError refused(game + "\\Empires2.exe", ERROR_ACCESS_DENIED);
    const std::string noGame = ErrorShown(ENoGame());
    const Case cases[] = {
        {"administrator: nothing to offer", false, IDOK, BeforeAnswer::Nothing, "", nullptr},
        // While the offer is up, the program it would start again can be neither renamed nor
        // moved away with its folder, for another file to take its name.
        {"no", true, IDNO, BeforeAnswer::TryToReplaceTheProgram, "", nullptr},
        {"yes, and the second process may write", true, IDYES, BeforeAnswer::MakeWritable, "Cambiado a Empires 2.0!",
         "TESTFILE"},
        // Its own failure, not this one's, comes back: the folder is gone by the time it runs.
        {"yes, and the second process fails", true, IDYES, BeforeAnswer::RemoveGameFolder, noGame, nullptr},
        // "...\\AoK" names the files "...\\AoKEmpires2.exe": the refused folder is the one above,
        // which holds no game, and the repeat must not switch "AoK" instead.
        {"yes, for a path stored without its backslash", true, IDYES, BeforeAnswer::MakeWritable, noGame, nullptr,
         true},
        // Start-up could not clear the bit, so it is no choice of the player's but a lack of
        // rights: the repeat clears it and switches.
        {"yes, for a read-only file the player cannot make writable", true, IDYES, BeforeAnswer::MakeWritable,
         "Cambiado a Empires 2.0!", "TESTFILE", false, true},
        // What "runas" would start is no longer this program (here a copy of it, which would
        // switch): nothing is started.
        {"yes, once the program was renamed and another file put at its name", true, IDYES,
         BeforeAnswer::MakeWritable, AnsiFromWideMarked(CannotRepeatText(ERROR_FILE_INVALID) + L"."), nullptr, false,
         false, true},
    };
    CreateDirectoryA(source.c_str(), nullptr);
    CreateDirectoryA(mounted.c_str(), nullptr);
    bool hasMounted = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreateDirectoryA((source + "\\AoK").c_str(), nullptr);
        SetFileAttributesA((source + "\\AoK\\Empires2.exe").c_str(), FILE_ATTRIBUTE_NORMAL);
        WriteBytes(source + "\\AoK\\Empires2.exe", "old game");
        if (c.isReadOnlyFile)
            SetFileAttributesA((source + "\\AoK\\Empires2.exe").c_str(), FILE_ATTRIBUTE_READONLY);
        TempFolder program;
        WriteBytes(program / "aok.ini", "[Ruta]\r\nPath=" + game + (c.isStoredWithoutBackslash ? "" : "\\") + "\r\n");
        ReadOnlyMount mount(source, mounted);
        if (!mount.IsReadOnly() && !hasMounted)
            GTEST_SKIP() << "a read-only bind mount needs root and Wine";
        if (!mount.IsReadOnly()) {
            ADD_FAILURE() << "the read-only mount failed, after it had worked for an earlier case";
            continue;
        }
        hasMounted = true;
        if (CreationErrorIn(game) != ERROR_ACCESS_DENIED) {  // the system's own refusal
            ADD_FAILURE() << "the read-only mount lets files be created";
            continue;
        }

        ProgramUnderTest app(program.Path(), program.Path(), StartOptions{"", c.isLimited, true});
        if (!app.MainWindow())
            continue;  // the driver has reported it
        if (c.isProgramReplacedFirst) {
            const std::string exe = program / "Trobelin.exe";
            EXPECT_TRUE(MoveFileA(exe.c_str(), (program / "Trobelin-viejo.exe").c_str()));
            EXPECT_TRUE(CopyFileA(ProgramPath().c_str(), exe.c_str(), TRUE));
        }
        app.Click(app.Control(kVersion20ButtonId));
        if (c.before != BeforeAnswer::Nothing) {
            // While the offer is up: the second process finds the folder as it is then.
            if (!app.WaitForBox(30000)) {
                ADD_FAILURE() << "no box showed";
                continue;
            }
            if (c.before == BeforeAnswer::TryToReplaceTheProgram) {
                for (const std::string& path : {program / "Trobelin.exe", program.Path()}) {
                    SCOPED_TRACE(path);
                    EXPECT_FALSE(MoveFileA(path.c_str(), (path + "-viejo").c_str()));
                    EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
                }
            } else {
                EXPECT_TRUE(mount.MakeWritable());
            }
            if (c.before == BeforeAnswer::RemoveGameFolder) {
                const bool isRemoved = WaitFor([&] {
                    RemoveTree(game);  // again while something still has a file of it open
                    return !Exists(game);
                }, 30000);
                EXPECT_TRUE(isRemoved) << "the game folder could not be removed";
            }
        }
        const BoxContent first = app.AnswerBox(60000, c.answer);
        EXPECT_TRUE(first.hasIcon);
        EXPECT_EQ(first.hasYesAndNo, c.isLimited);
        // The offer's question is its next step; an administrator, who has no offer and more
        // rights to get, is told to copy the game where the player writes.
        const EFCreateError firstRefusal =
            c.isStoredWithoutBackslash ? EFCreateError(game + "Empires2.exe", ERROR_ACCESS_DENIED) : refused;
        EXPECT_EQ(first.text, c.isLimited ? AnsiFromWideMarked(FailureText(firstRefusal, FailureReader::ElevationOffer)) +
                                                ".\r\r" + question
                                          : ErrorShown(firstRefusal, FailureReader::WindowAsAdministrator));
        if (c.outcome.empty()) {
            // A box the handler shows next runs its own message loop, which handles what is
            // posted too: once that is done, any box is up.
            EXPECT_TRUE(app.HasHandledWhatWasPosted());
            EXPECT_TRUE(app.HasNoBox(0));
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

// Files made writable in a folder that still refuses new ones (an installer's fix, or a
// player's, that went only halfway): the game file opens for writing, but a switch writes its
// new files beside it, so rights would help and are offered. The folder is mounted read-only
// and the game file, on top of it, read-write.
TEST(Elevation, FolderThatRefusesNewFilesIsOfferedTheRepeat)
{
    const GameOnAReadOnlyMount laid;
    if (!laid.mount.IsReadOnly())
        GTEST_SKIP() << "a read-only bind mount needs root and Wine";
    const TempFolder& program = laid.program;
    const std::string& source = laid.source;
    const std::string& game = laid.game;
    const std::string exe = LinuxPathOf(game + "\\Empires2.exe");
    RunLinux("Z:\\bin\\mount --bind \"" + LinuxPathOf(source + "\\Empires2.exe") + "\" \"" + exe + "\"");
    const bool isFileWritable = WaitFor([&] {
        const HANDLE file = CreateFileA((game + "\\Empires2.exe").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(file);
        return true;
    }, 15000);
    if (isFileWritable && CreationErrorIn(game) == ERROR_ACCESS_DENIED) {
        ProgramUnderTest app(program.Path(), program.Path(), StartOptions{"", true, true});
        if (app.MainWindow()) {
            app.Click(app.Control(kVersion20ButtonId));
            const BoxContent offer = app.AnswerBox(60000, IDNO);
            EXPECT_TRUE(offer.hasYesAndNo) << offer.text;
            EXPECT_NE(offer.text.find(AnsiFromWideMarked(ElevationQuestion(GameVersion::V20))), std::string::npos)
                << offer.text;
            EXPECT_EQ(app.Close(), 0u);
        }
    } else {
        ADD_FAILURE() << "the game file did not become writable in the read-only folder";
    }
    RunLinux("Z:\\bin\\umount \"" + exe + "\"");
    EXPECT_EQ(ReadBytes(source + "\\Empires2.exe"), "old game");
}

// The window of a program run as administrator (judged as Windows judges the token) works
// only through a checked path: with a link of the player's in the stored folder's path, the
// start finishes nothing there and a button is refused, the folder behind the link untouched.
// Under Wine, where the token grants nothing, the same folder is the player's own: the start
// finishes what a killed switch left there.
TEST(Elevation, WindowRunAsAdministratorTouchesNothingBehindALink)
{
    TempFolder program, elsewhere;
    const std::string link = program / "Juegos";
    const std::string game = link + "\\AoK";
    const std::string realGame = elsewhere / "AoK";
    ASSERT_TRUE(CreateDirectoryA(realGame.c_str(), nullptr));
    ASSERT_TRUE(MakeUnixLink(link, elsewhere.Path()));
    WriteBytes(realGame + "\\Empires2.exe", ProgramEntry("TESTFILE"));
    WriteBytes(realGame + "\\Empires2.ex~", "what a killed switch left");
    WriteBytes(realGame + "\\trobelin.lck", "someone else's");
    WriteBytes(program / "aok.ini", SettingsNaming(game));
    const auto before = FolderContents(realGame);
    {
        StartOptions options;
        options.judgesTokenAsOnWindows = true;
        ProgramUnderTest app(program.Path(), program.Path(), options);
        ASSERT_TRUE(app.MainWindow());
        EXPECT_TRUE(app.HasHandledWhatWasPosted());
        EXPECT_TRUE(FolderHolds(realGame, before));
        app.Click(app.Control(kVersion20BButtonId));
        EXPECT_EQ(app.AnswerBox().text, ErrorShown(ELinkRefused(link)));
        EXPECT_TRUE(FolderHolds(realGame, before));
        EXPECT_EQ(app.Close(), 0u);
    }
    DeleteFileA((realGame + "\\trobelin.lck").c_str());
    {
        ProgramUnderTest app(program.Path(), program.Path());
        ASSERT_TRUE(app.MainWindow());
        EXPECT_TRUE(app.HasHandledWhatWasPosted());
        EXPECT_TRUE(FolderHolds(realGame, {{"Empires2.exe", ProgramEntry("TESTFILE")}}));
        EXPECT_EQ(app.Close(), 0u);
    }
    RunLinux("Z:\\bin\\rm -f \"" + LinuxPathOf(link) + "\"");
}

// Run as administrator from a folder the player's programs can write (Downloads), the program
// must not write its settings through an aok.ini there that a link sends to another file (a
// system file, in the real case): "Cambiar" is refused and that file keeps its bytes.
TEST(Elevation, SettingsAreNotWrittenThroughALinkBesideTheProgram)
{
    TempFolder program, elsewhere;
    const std::string victim = elsewhere / "system.ini";
    const std::string victimBytes = "[boot]\r\nshell=explorer.exe\r\n";
    WriteBytes(victim, victimBytes);
    ASSERT_TRUE(MakeUnixLink(program / "aok.ini", victim));
    const std::string game = elsewhere / "AoK";
    ASSERT_TRUE(CreateDirectoryA(game.c_str(), nullptr));
    WriteBytes(game + "\\empires2.exe", "game");

    StartOptions options;
    options.judgesTokenAsOnWindows = true;
    ProgramUnderTest app(program.Path(), program.Path(), options);
    ASSERT_TRUE(app.MainWindow());
    const HWND dialog = app.OpenFolderDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(app.AnswerFolderDialog(dialog, game).text, ErrorShown(ELinkRefused(program / "aok.ini")));
    EXPECT_EQ(ReadBytes(victim), victimBytes);
    EXPECT_EQ(app.Close(), 0u);
    RunLinux("Z:\\bin\\rm -f \"" + LinuxPathOf(program / "aok.ini") + "\"");
}

// A folder text from aok.ini, which the player's programs write, steers a window run as
// administrator (judged as Windows judges the token) only where it names the folder that holds
// the game, with its separator. "...\\configurati" names "configuration.ini" as on.ini (and
// "configuratiEmpires2.exe" spells the game): its read-only bit is not cleared at the start,
// and a click on 2.0 does not take it away.
TEST(Elevation, WindowRunAsAdministratorTakesOnlyTheFolderThatHoldsTheGame)
{
    TempFolder program, other;
    const std::string configuration = other / "configuration.ini";
    struct Case { const char* name; std::string text; };
    const Case cases[] = {
        {"without its separator", other / "configurati"},
        {"a folder without the game", other.Path() + "\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : {configuration, other / "on.ini"}) {
            SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
            WriteBytes(name, "another program's");
            SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_READONLY);
        }
        WriteBytes(other / "configuratiEmpires2.exe", "old game");
        WriteBytes(program / "aok.ini", "[Ruta]\r\nPath=" + c.text + "\r\n");
        const auto before = FolderContents(other.Path());
        StartOptions options;
        options.judgesTokenAsOnWindows = true;
        ProgramUnderTest app(program.Path(), program.Path(), options);
        ASSERT_TRUE(app.MainWindow());
        EXPECT_TRUE(app.HasHandledWhatWasPosted());
        app.Click(app.Control(kVersion20ButtonId));
        EXPECT_EQ(app.AnswerBox().text, ErrorShown(ENoGame()));
        EXPECT_EQ(app.Close(), 0u);
        EXPECT_TRUE(FolderHolds(other.Path(), before));
        for (const std::string& name : {configuration, other / "on.ini"})
            EXPECT_TRUE(GetFileAttributesA(name.c_str()) & FILE_ATTRIBUTE_READONLY) << name;
    }
}

// Where no lock file can be made in the game folder and nothing shows at its name, a window
// run as administrator (judged as Windows judges the token) cannot tell a folder nobody may
// write from a name turned away from it alone: it refuses, naming the lock file, and writes
// nothing. The folder is a read-only bind mount, which refuses the lock file as Windows
// refuses it where a denial for Administrators stands.
TEST(Elevation, WindowRunAsAdministratorTakesNoLockWithoutItsFile)
{
    const GameOnAReadOnlyMount laid;
    if (!laid.mount.IsReadOnly())
        GTEST_SKIP() << "a read-only bind mount needs root and Wine";
    const TempFolder& program = laid.program;
    const std::string& source = laid.source;
    const std::string& game = laid.game;
    StartOptions options;
    options.judgesTokenAsOnWindows = true;
    ProgramUnderTest app(program.Path(), program.Path(), options);
    ASSERT_TRUE(app.MainWindow());
    app.Click(app.Control(kVersion20ButtonId));
    EXPECT_EQ(app.AnswerBox().text, ErrorShown(EFCreateError(game + "\\trobelin.lck", CreationErrorIn(game)),
                                               FailureReader::WindowAsAdministrator));
    EXPECT_EQ(app.Close(), 0u);
    EXPECT_EQ(ReadBytes(source + "\\Empires2.exe"), "old game");
}
