// Which links the administrator process refuses to write through: those that send a name
// elsewhere and that the player could have made or changed; files with other names; names
// it cannot look at; a path held so that what was checked stays; and what the checked lock
// takes for a game folder and for a lock.
#include "core/Errors.h"
#include "core/GameFolder.h"
#include "core/SideFiles.h"
#include "core/SwitchLock.h"
#include "win32/HeldFolderPath.h"
#include "win32/LinkGuard.h"
#include "win32/Paths.h"

#include "Files.h"
#include "LinuxCommands.h"
#include "TempFolder.h"

#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

TEST(LinkGuard, OnlyLinksToOtherNamesRedirect)
{
    constexpr DWORD kRecallOnDataAccess = 0x00400000;
    struct Case { const char* name; DWORD tag; DWORD attributes; bool isRedirecting; };
    const Case cases[] = {
        {"junction", IO_REPARSE_TAG_MOUNT_POINT, FILE_ATTRIBUTE_DIRECTORY, true},
        {"symbolic link", IO_REPARSE_TAG_SYMLINK, FILE_ATTRIBUTE_ARCHIVE, true},
        {"cloud file placeholder", 0x9000001A, FILE_ATTRIBUTE_ARCHIVE | kRecallOnDataAccess, false},
        {"cloud folder placeholder (a numbered cloud tag)", 0x9000301A, FILE_ATTRIBUTE_DIRECTORY, false},
        {"deduplicated file", 0x80000013, FILE_ATTRIBUTE_ARCHIVE, false},
        {"tag unknown (a folder link under Wine)", 0, FILE_ATTRIBUTE_DIRECTORY, true},
        {"tag unknown, contents kept elsewhere", 0, FILE_ATTRIBUTE_ARCHIVE | kRecallOnDataAccess, false},
        {"tag unknown, offline file", 0, FILE_ATTRIBUTE_OFFLINE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsRedirectingReparsePoint(c.tag, c.attributes), c.isRedirecting);
    }
}

// Permissions as the system's own junctions carry them, and as a player's links could.
TEST(LinkGuard, SystemJunctionsAreChangeableOnlyByAdministrators)
{
    const std::string trustedInstaller = "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
    struct Case { const char* name; std::string sddl; bool isAdministrative; };
    const Case cases[] = {
        {"C:\\Documents and Settings", "O:SYG:SYD:PAI(D;;CC;;;WD)(A;;0x1200a9;;;WD)(A;;FA;;;SY)(A;;FA;;;BA)", true},
        {"owned by TrustedInstaller, readable by users",
         "O:" + trustedInstaller + "D:(A;;FA;;;" + trustedInstaller + ")(A;;0x1200a9;;;BU)(A;;FA;;;SY)", true},
        {"full control for the contents' creator only", "O:BAD:(A;OICIIO;FA;;;CO)(A;;FA;;;SY)(A;;0x1200a9;;;BU)", true},
        {"owned by a user", "O:S-1-5-21-1-2-3-1001D:(A;;FA;;;SY)(A;;FA;;;BA)", false},
        {"users may change it", "O:BAD:(A;;FA;;;BA)(A;;0x1301bf;;;BU)", false},
        {"authenticated users may delete it", "O:SYD:(A;;FA;;;SY)(A;;SD;;;AU)", false},
        {"the player may change its permissions", "O:SYD:(A;;FA;;;SY)(A;;WD;;;S-1-5-21-1-2-3-1001)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(c.sddl.c_str(), SDDL_REVISION_1, &descriptor,
                                                                         nullptr))
            << c.sddl;
        EXPECT_EQ(IsChangeableOnlyByAdministrators(descriptor), c.isAdministrative);
        LocalFree(descriptor);
    }

    // No list of permissions at all lets everyone do everything (Wine's SDDL reader makes an
    // empty list of "NO_ACCESS_CONTROL", so it is built by hand).
    SECURITY_DESCRIPTOR open{};
    PSID system = nullptr;
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system));
    InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorOwner(&open, system, FALSE);
    SetSecurityDescriptorDacl(&open, TRUE, nullptr, FALSE);
    EXPECT_FALSE(IsChangeableOnlyByAdministrators(&open));
    SetSecurityDescriptorDacl(&open, FALSE, nullptr, FALSE);
    EXPECT_FALSE(IsChangeableOnlyByAdministrators(&open));
    FreeSid(system);
}

// A game file with a second name somewhere else would carry the administrator's writes
// there; so would any name the switch makes beside it.
TEST(LinkGuard, FilesWithAnotherNameAreFound)
{
    TempFolder game, elsewhere;
    const std::vector<std::string> gameFiles = {game / "Empires2.exe", game / "age.dll", game / "on.ini"};
    struct Case { const char* name; std::string linkedName; };
    const Case cases[] = {
        {"no other names", ""},
        {"the executable", game / "Empires2.exe"},
        {"the add-on's .bak", game / "age.dll.bak"},
        {"the journal", game / "trobelin.jnl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveTree(game.Path());
        CreateDirectoryA(game.Path().c_str(), nullptr);
        WriteBytes(game / "Empires2.exe", "old game");
        WriteBytes(elsewhere / "system.dll", "a file of the system");
        if (!c.linkedName.empty()) {
            DeleteFileA(c.linkedName.c_str());
            ASSERT_TRUE(CreateHardLinkA(c.linkedName.c_str(), (elsewhere / "system.dll").c_str(), nullptr));
        }
        const std::optional<PathFinding> found = FindFileWithOtherNames(NamesASwitchWrites(gameFiles));
        if (c.linkedName.empty()) {
            EXPECT_FALSE(found) << found->path;
        } else {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->path, c.linkedName);
            EXPECT_EQ(found->systemError, 0u);
        }
        DeleteFileA(c.linkedName.c_str());
    }
}

// While the path is held, no folder of it can be renamed away for a link to take its place;
// afterwards each can.
TEST(LinkGuard, HeldPathCannotBeRenamedUntilReleased)
{
    TempFolder top;
    const std::string game = top / "Juegos\\AoK";
    CreateDirectoryA((top / "Juegos").c_str(), nullptr);
    CreateDirectoryA(game.c_str(), nullptr);
    const std::string folders[] = {top.Path(), top / "Juegos", game};
    {
        const HeldFolderPath held(game + "\\");
        ASSERT_TRUE(held.IsHeld());
        for (const std::string& folder : folders) {
            SCOPED_TRACE(folder);
            EXPECT_FALSE(MoveFileA(folder.c_str(), (folder + "-away").c_str()));
            EXPECT_EQ(GetLastError(), DWORD{ERROR_SHARING_VIOLATION});
        }
    }
    EXPECT_TRUE(MoveFileA(game.c_str(), (game + "-away").c_str()));
    const HeldFolderPath missing(game + "\\");
    EXPECT_FALSE(missing.IsHeld());
    EXPECT_EQ(missing.RefusedFolder(), game);
}

namespace {

// A Unix symbolic link to a file that is not there: Wine lists nothing at its name and
// makes nothing there either, as on Windows a name an object-manager link sends to no file.
bool MakeLinkToNothing(const std::string& link, const std::string& missingTarget)
{
    if (!MakeUnixSymbolicLink(link, missingTarget))
        return false;
    WIN32_FIND_DATAA found{};
    const FindHandle search(FindFirstFileA(link.c_str(), &found));
    return !search.IsValid() && GetLastError() != ERROR_FILE_NOT_FOUND;
}

}  // namespace

// A look the system refuses, or one that cannot see what stands at a name, may be hiding a
// link: it is a finding, with the system's reason. Only "no such file" lets a name pass.
TEST(LinkGuard, NameThatCannotBeLookedAtIsAFinding)
{
    TempFolder game, elsewhere;
    WriteBytes(game / "Empires2.exe", "old game");
    struct Case {
        const char* name;
        std::string path;
        bool isLinkToNothing;
        bool isFoundByTheLinkLook;
        bool isFoundByTheNamesLook;
    };
    const Case cases[] = {
        {"nothing at the name", game / "Empires2.ex~", false, false, false},
        // The listing matches the game file; the open refuses the name.
        {"a name the system will not open (a wildcard in it)", game / "Empires2.ex*", false, true, true},
        // Opened, it is no file at all: "no such file" there says nothing of the entry.
        {"a link to nothing, which no listing shows", game / "Empires2.ex~", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.isLinkToNothing && !MakeLinkToNothing(c.path, elsewhere / "nothing.dll")) {
            ADD_FAILURE() << "no link to nothing could be made (only Wine makes one here)";
            continue;
        }
        const std::vector<std::string> names = {game / "Empires2.exe", c.path};
        const std::optional<PathFinding> link = FindRedirectingLink(names);
        EXPECT_EQ(link.has_value(), c.isFoundByTheLinkLook);
        if (link && c.isFoundByTheLinkLook) {
            EXPECT_EQ(link->path, c.path);
            EXPECT_NE(link->systemError, 0u);
        }
        const std::optional<PathFinding> otherNames = FindFileWithOtherNames(names);
        EXPECT_EQ(otherNames.has_value(), c.isFoundByTheNamesLook);
        if (otherNames && c.isFoundByTheNamesLook) {
            EXPECT_EQ(otherNames->path, c.path);
            EXPECT_NE(otherNames->systemError, 0u);
        }
        if (c.isLinkToNothing)
            RunLinux("Z:\\bin\\rm -f \"" + LinuxPathOf(c.path) + "\"");
    }
}

// The lock of a run held to the checks takes the folder text it is given only as the folder
// that holds the game, named with its separator: the game files' names are appended to the
// text, so without one they are files of the folder above, whatever they happen to spell.
TEST(CheckedLock, TakesOnlyTheFolderThatHoldsTheGameWithItsSeparator)
{
    TempFolder top;
    const std::string game = top / "AoK";
    const std::string other = top / "OtroPrograma";
    CreateDirectoryA(game.c_str(), nullptr);
    CreateDirectoryA(other.c_str(), nullptr);
    WriteBytes(game + "\\Empires2.exe", "old game");
    WriteBytes(top / "AoKEmpires2.exe", "a file that spells the game");
    struct Case { const char* name; std::string text; bool isTaken; };
    const Case cases[] = {
        {"the game's folder", game + "\\", true},
        {"without its separator", game, false},
        {"a folder without the game", other + "\\", false},
        {"no text: the current folder", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameFolder folder(c.text);
        const PathCheck check{.gameFiles = folder.Files(SwitchReach::GameFolderOnly), .isRequired = true};
        try {
            const SwitchLock lock(FolderOf(folder.ExePath()), 0, {}, check);
            EXPECT_TRUE(c.isTaken) << "taken";
            EXPECT_TRUE(lock.IsHeld());
        } catch (const ENoGame&) {
            EXPECT_FALSE(c.isTaken) << "refused";
        }
    }
}

// Where no lock file can be made and nothing shows at its name, a run held to the checks
// cannot tell a folder nobody can write from a name turned away from it alone (a denial for
// Administrators, a link to nothing), behind which another copy may be switching: it
// refuses, naming the lock file. A run with the player's rights goes on as before, to fail
// in its own steps where the folder refuses them.
TEST(CheckedLock, LockFileThatCannotBeMadeIsNoFreeLock)
{
    TempFolder game, elsewhere;
    WriteBytes(game / "Empires2.exe", "old game");
    const std::string lockFile = LockFilePathFor(game / "");
    if (!MakeLinkToNothing(lockFile, elsewhere / "nothing.dll"))
        GTEST_SKIP() << "only Wine makes a link to nothing here";
    struct Case { const char* name; bool isChecked; };
    const Case cases[] = {{"checked", true}, {"with the player's rights", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PathCheck check{.gameFiles = GameFolder(game / "").Files(SwitchReach::GameFolderOnly),
                              .isRequired = c.isChecked};
        try {
            const SwitchLock lock(game / "", 0, {}, check);
            EXPECT_FALSE(c.isChecked) << "a free lock";
            EXPECT_TRUE(lock.IsHeld());
        } catch (const EFCreateError& refused) {
            EXPECT_TRUE(c.isChecked) << "refused";
            EXPECT_EQ(refused.FullPath(), lockFile);
            EXPECT_NE(refused.SystemError(), 0u);
        }
    }
    RunLinux("Z:\\bin\\rm -f \"" + LinuxPathOf(lockFile) + "\"");
}
