// The command line that switches without the window: what is accepted and what is not.
#include "app/CommandLineRun.h"
#include "core/CommandLine.h"
#include "core/Errors.h"

#include "Files.h"
#include "TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

using Kind = CommandLineRequest::Kind;

const char* KindName(Kind kind)
{
    return kind == Kind::OpenWindow ? "window"
         : kind == Kind::Help       ? "help"
         : kind == Kind::Switch     ? "switch"
         : kind == Kind::Status     ? "status"
         : kind == Kind::Restore    ? "restore"
                                    : "invalid";
}

}  // namespace

TEST(CommandLine, ArgumentsGiveTheirRequest)
{
    struct Case { const char* arguments; Kind kind; GameVersion version; const char* folder; };
    const Case cases[] = {
        {"", Kind::OpenWindow, GameVersion::V20, ""},
        {"   \t ", Kind::OpenWindow, GameVersion::V20, ""},
        {"/version:2.0", Kind::Switch, GameVersion::V20, ""},
        {"/version:2.0A", Kind::Switch, GameVersion::V20A, ""},
        {"  /VERSION:2.0b  ", Kind::Switch, GameVersion::V20B, ""},
        {"/version:\"2.0B\"", Kind::Switch, GameVersion::V20B, ""},
        {"/version:2.0A /folder:\"C:\\Juegos\\AoK\"", Kind::Switch, GameVersion::V20A, "C:\\Juegos\\AoK\\"},
        {"/folder:\"C:\\Archivos de programa\\Age of Empires II\\\" /version:2.0", Kind::Switch, GameVersion::V20,
         "C:\\Archivos de programa\\Age of Empires II\\"},            // a trailing backslash before the quote stays
        {"/Folder:D:\\AoK /version:2.0B", Kind::Switch, GameVersion::V20B, "D:\\AoK\\"},
        {"/folder:\"C:\\Juegos\\Espa\xf1ol\" /version:2.0", Kind::Switch, GameVersion::V20, "C:\\Juegos\\Espa\xf1ol\\"},
        {"\"/folder:C:\\Mis juegos\\AoK\" /version:2.0", Kind::Switch, GameVersion::V20, "C:\\Mis juegos\\AoK\\"},
        {"/version:2.1", Kind::Invalid, GameVersion::V20, ""},
        {"/version:", Kind::Invalid, GameVersion::V20, ""},
        {"/version:2.0 /version:2.0A", Kind::Invalid, GameVersion::V20, ""},
        {"/folder:C:\\AoK", Kind::Invalid, GameVersion::V20, "C:\\AoK\\"},  // no version
        {"/version:2.0 /folder:", Kind::Invalid, GameVersion::V20, ""},
        {"/version:2.0 /folder:\"\"", Kind::Invalid, GameVersion::V20, ""},
        {"/version:2.0 /folder:C:\\A /folder:C:\\B", Kind::Invalid, GameVersion::V20, "C:\\A\\"},
        {"/version:2.0 C:\\AoK", Kind::Invalid, GameVersion::V20, ""},
        {"/version 2.0", Kind::Invalid, GameVersion::V20, ""},
        // "-" and "--" start options as "/" does.
        {"-version:2.0", Kind::Switch, GameVersion::V20, ""},
        {"--version:2.0B -folder:D:\\AoK", Kind::Switch, GameVersion::V20B, "D:\\AoK\\"},
        {"-carpeta:x", Kind::Invalid, GameVersion::V20, ""},
        // A word alone that names no file or folder is no file dropped on the icon.
        {"\"C:\\Juegos\\partida guardada.gam\"", Kind::Invalid, GameVersion::V20, ""},
        {"version:2.0B", Kind::Invalid, GameVersion::V20, ""},
        {"-", Kind::Invalid, GameVersion::V20, ""},
        {"C:\\AoK /version:2.0", Kind::Invalid, GameVersion::V20, ""},
        {"/status", Kind::Status, GameVersion::V20, ""},
        {"/STATUS /folder:\"C:\\Juegos\\AoK\"", Kind::Status, GameVersion::V20, "C:\\Juegos\\AoK\\"},
        {"/folder:D:\\AoK /Status", Kind::Status, GameVersion::V20, "D:\\AoK\\"},
        {"/status /status", Kind::Invalid, GameVersion::V20, ""},
        {"/status:2.0", Kind::Status, GameVersion::V20, ""},
        {"/status:2.1", Kind::Invalid, GameVersion::V20, ""},
        {"/status /status:2.0", Kind::Invalid, GameVersion::V20, ""},
        {"/status /version:2.0", Kind::Invalid, GameVersion::V20, ""},
        {"/status /result:C:\\Temp\\tro1.tmp", Kind::Invalid, GameVersion::V20, ""},
        {"/status C:\\AoK", Kind::Invalid, GameVersion::V20, ""},
        {"/restore", Kind::Restore, GameVersion::V20, ""},
        {"/RESTORE /folder:\"C:\\Juegos\\AoK\"", Kind::Restore, GameVersion::V20, "C:\\Juegos\\AoK\\"},
        {"/folder:D:\\AoK /Restore", Kind::Restore, GameVersion::V20, "D:\\AoK\\"},
        {"/restore /restore", Kind::Invalid, GameVersion::V20, ""},
        {"/restore:2.0", Kind::Invalid, GameVersion::V20, ""},
        {"/restore /version:2.0", Kind::Invalid, GameVersion::V20, ""},
        {"/status /restore", Kind::Invalid, GameVersion::V20, ""},
        {"/restore /result:C:\\Temp\\tro1.tmp", Kind::Invalid, GameVersion::V20, ""},  // no elevated restore
        {"/restore C:\\AoK", Kind::Invalid, GameVersion::V20, ""},
        {"/?", Kind::Help, GameVersion::V20, ""},
        {"-?", Kind::Help, GameVersion::V20, ""},
        {"/HELP", Kind::Help, GameVersion::V20, ""},
        {"--help", Kind::Help, GameVersion::V20, ""},
        {"/? /version:2.0", Kind::Invalid, GameVersion::V20, ""},
        {"/versions:2.0", Kind::Invalid, GameVersion::V20, ""},
        // Names are matched by their ASCII letters alone, whatever the system's sorting rules
        // ignore (a soft hyphen, invisible in a pasted line): the name typed is the name meant.
        {"/sta\xadtus", Kind::Invalid, GameVersion::V20, ""},
        {"/version:2.0\xad" "B", Kind::Invalid, GameVersion::V20, ""},
    };
    for (const Case& c : cases) {
        const CommandLineRequest request = ParseCommandLine(c.arguments);
        SCOPED_TRACE(std::string("arguments: ") + c.arguments);
        EXPECT_STREQ(KindName(request.kind), KindName(c.kind));
        if (c.kind == Kind::Switch) {
            EXPECT_STREQ(NameOf(request.version), NameOf(c.version));
        }
        if (c.kind == Kind::Switch || c.kind == Kind::Status || c.kind == Kind::Restore) {
            EXPECT_EQ(request.folder, c.folder);
            EXPECT_EQ(request.resultFile, "");
        }
    }
}

// /status:<version> asks about one version, so that a batch file tests one exit code.
TEST(CommandLine, StatusMayNameTheVersionAskedAbout)
{
    struct Case { const char* arguments; std::optional<GameVersion> asked; };
    const Case cases[] = {
        {"/status", std::nullopt},
        {"/status:2.0B", GameVersion::V20B},
        {"/STATUS:2.0a /folder:D:\\AoK", GameVersion::V20A},
        {"-status:\"2.0\"", GameVersion::V20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandLineRequest request = ParseCommandLine(c.arguments);
        EXPECT_STREQ(KindName(request.kind), "status");
        EXPECT_EQ(request.askedVersion.has_value(), c.asked.has_value());
        if (request.askedVersion && c.asked) {
            EXPECT_STREQ(NameOf(*request.askedVersion), NameOf(*c.asked));
        }
    }
}

// A command line not understood names the first word that was not, as it was typed, so that
// the player sees the typing slip; none when each word was understood but no one command is.
TEST(CommandLine, InvalidArgumentsNameTheWordNotUnderstood)
{
    struct Case { const char* arguments; const char* word; };
    const Case cases[] = {
        {"/version:2.0 --carpeta:x", "--carpeta:x"},
        {"/version:2.1 /carpeta:x", "/version:2.1"},
        {"/status:2.1", "/status:2.1"},
        {"/version:2.0 /version:2.0A", "/version:2.0A"},  // the second time
        {"/version:2.0 \"C:\\Mis juegos\\AoK\"", "C:\\Mis juegos\\AoK"},
        {"version:2.0B", "version:2.0B"},  // a word alone that names no file
        {"/folder:C:\\AoK", ""},            // no command
        {"/status /restore", ""},            // two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandLineRequest request = ParseCommandLine(c.arguments);
        EXPECT_STREQ(KindName(request.kind), "invalid");
        EXPECT_EQ(request.unknownWord, c.word);
    }
}

// Files or folders dropped on the program's icon open the window, as a double click does.
TEST(CommandLine, ExistingFilesAloneOpenTheWindow)
{
    TempFolder dropped;
    WriteBytes(dropped / "partida guardada.gam", "saved");
    const std::string file = dropped / "partida guardada.gam";
    struct Case { std::string arguments; Kind kind; };
    const Case cases[] = {
        {"\"" + file + "\"", Kind::OpenWindow},
        {"\"" + file + "\" \"" + dropped.Path() + "\"", Kind::OpenWindow},
        {"\"" + file + "\" \"" + (dropped / "gone.gam") + "\"", Kind::Invalid},
        {"\"" + file + "\" /version:2.0", Kind::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_STREQ(KindName(ParseCommandLine(c.arguments).kind), KindName(c.kind));
    }
}

// A batch file tells "close the game" from "run as administrator" from "no game there".
TEST(CommandLine, EachFailureAScriptActsOnHasItsExitCode)
{
    TempFolder game;
    const std::string exe = game / "Empires2.exe";
    struct Case { const char* name; std::exception_ptr failure; int exitCode; };
    const Case cases[] = {
        {"no game", std::make_exception_ptr(ENoGame()), 4},
        {"the game running", std::make_exception_ptr(EFCreateError(exe, ERROR_SHARING_VIOLATION)), 5},
        {"a locked region", std::make_exception_ptr(EFCreateError(exe, ERROR_LOCK_VIOLATION)), 5},
        {"no rights", std::make_exception_ptr(EFCreateError(exe, ERROR_ACCESS_DENIED)), 6},
        {"a read-only file", std::make_exception_ptr(EFCreateError(exe, ERROR_ACCESS_DENIED, FileRefusal::ReadOnlyOnPurpose)), 1},
        {"on.ini held", std::make_exception_ptr(EFDeleteError(exe, ERROR_SHARING_VIOLATION)), 5},
        {"another copy switching", std::make_exception_ptr(ESwitchBusy()), 7},
        {"a full disk", std::make_exception_ptr(EFCreateError(exe, ERROR_DISK_FULL)), 1},
        {"not whole after the game held a file",
         std::make_exception_ptr(EGameFolderNotWhole(std::make_exception_ptr(EFCreateError(exe, ERROR_SHARING_VIOLATION)))),
         5},
        {"a link refused", std::make_exception_ptr(ELinkRefused(exe)), 1},
        {"not one of ours", std::make_exception_ptr(std::runtime_error("x")), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            std::rethrow_exception(c.failure);
        } catch (const std::exception& failure) {
            EXPECT_EQ(ExitCodeFor(failure), c.exitCode);
        }
    }
}

// /result is for the program's own second process only, but it is read as strictly.
TEST(CommandLine, ResultFileIsTakenOnceAndNeverEmpty)
{
    struct Case { const char* arguments; Kind kind; const char* resultFile; };
    const Case cases[] = {
        {"/version:2.0 /result:\"C:\\Temp\\tro1.tmp\"", Kind::Switch, "C:\\Temp\\tro1.tmp"},
        {"/result:C:\\Temp\\tro1.tmp /version:2.0B", Kind::Switch, "C:\\Temp\\tro1.tmp"},
        {"/version:2.0 /result:", Kind::Invalid, ""},
        {"/version:2.0 /result:\"\"", Kind::Invalid, ""},
        {"/version:2.0 /result:a.tmp /result:b.tmp", Kind::Invalid, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("arguments: ") + c.arguments);
        const CommandLineRequest request = ParseCommandLine(c.arguments);
        EXPECT_STREQ(KindName(request.kind), KindName(c.kind));
        if (c.kind == Kind::Switch) {
            EXPECT_EQ(request.resultFile, c.resultFile);
        }
    }
}

// The elevated repeat hands its request over as text; every folder must come back whole.
TEST(CommandLine, FormattedSwitchReadsBackTheSame)
{
    struct Case { GameVersion version; const char* folder; const char* resultFile; };
    const Case cases[] = {
        {GameVersion::V20B, "C:\\Archivos de programa\\Microsoft Games\\Age of Empires II\\", "C:\\Temp\\tro1.tmp"},
        {GameVersion::V20, "C:\\", "C:\\Documents and Settings\\Jugador\\Configuraci\xf3n local\\Temp\\tro2.tmp"},
        {GameVersion::V20A, "\\\\servidor\\juegos\\AoK\\", ""},
        {GameVersion::V20A, "T:\\  dos  espacios \\", "T:\\r.tmp"},
    };
    for (const Case& c : cases) {
        const std::string arguments = FormatSwitchArguments(c.version, c.folder, c.resultFile).value_or("<refused>");
        const CommandLineRequest request = ParseCommandLine(arguments);
        SCOPED_TRACE(arguments);
        EXPECT_EQ(request.kind, Kind::Switch);
        EXPECT_STREQ(NameOf(request.version), NameOf(c.version));
        EXPECT_EQ(request.folder, c.folder);
        EXPECT_EQ(request.resultFile, c.resultFile);
    }
}

// A double quote would end the quoted value early and turn the rest into other arguments
// (here a second /folder and another file), so the command line is not built at all.
TEST(CommandLine, QuoteInAValueIsRefusedWhenTheCommandLineIsBuilt)
{
    struct Case { const char* folder; const char* resultFile; };
    const Case cases[] = {
        {"C:\\Juegos\\AoK\" /folder:\"C:\\Windows\\", "C:\\Temp\\tro1.tmp"},
        {"C:\\Juegos\\\"AoK\"\\", ""},
        {"C:\\Juegos\\AoK\\", "C:\\Temp\\tro1.tmp\" /result:\"C:\\Windows\\win.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " | " + c.resultFile);
        const std::optional<std::string> arguments = FormatSwitchArguments(GameVersion::V20, c.folder, c.resultFile);
        EXPECT_FALSE(arguments.has_value()) << *arguments;
    }
}
