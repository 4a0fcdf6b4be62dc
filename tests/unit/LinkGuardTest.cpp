// Which links the administrator process refuses to write through: those that send a name
// elsewhere and that the player could have made or changed.
#include "core/LinkGuard.h"

#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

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
