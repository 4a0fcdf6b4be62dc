// std::terminate in a program with our own terminate handler: it must end the process at
// once, with abort()'s exit code, and print nothing (the library's handler would name the
// exception, which shows that ours is not the one linked).
#include "Files.h"
#include "Helpers.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

TEST(TerminateHandler, EndsTheProgramAtOnceAndSilently)
{
    TempFolder folder;
    const std::string errorPath = folder / "stderr.txt";
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE errorOutput = CreateFileA(errorPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(errorOutput, INVALID_HANDLE_VALUE);
    const HANDLE child = StartSelf("--terminate", errorOutput);
    CloseHandle(errorOutput);
    ASSERT_TRUE(child);

    const DWORD waited = WaitForSingleObject(child, 30000);
    DWORD exitCode = STILL_ACTIVE;
    GetExitCodeProcess(child, &exitCode);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(child, 9);
    CloseHandle(child);
    EXPECT_EQ(waited, static_cast<DWORD>(WAIT_OBJECT_0)) << "the process did not end";
    EXPECT_EQ(exitCode, 3u);  // abort()
    EXPECT_EQ(ReadBytes(errorPath).find("terminate called"), std::string::npos) << ReadBytes(errorPath);
}
