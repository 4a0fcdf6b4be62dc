// Which links the administrator process refuses to write through: those that send a name
// elsewhere and that the player could have made or changed; files with other names; and a
// path held so that what was checked stays.
#include "core/SideFiles.h"
#include "win32/HeldFolderPath.h"
#include "win32/LinkGuard.h"

#include "Files.h"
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
        const std::optional<std::string> found = FindFileWithOtherNames(NamesASwitchWrites(gameFiles));
        if (c.linkedName.empty())
            EXPECT_EQ(found, std::nullopt);
        else
            EXPECT_EQ(found, c.linkedName);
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
