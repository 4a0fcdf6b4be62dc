// E2eMain.cpp: GoogleTest's main for the end-to-end driver. It runs inside a Wine virtual
// desktop whose launcher loses the exit code, so the code also goes to TROBELIN_EXIT_FILE.
// --windows-version=winxp (or win7, ...) has Wine report that version to the program for
// the whole run.
#include "ChildProcesses.h"
#include "Driver.h"
#include "EnvironmentVariable.h"
#include "ScreenDpi.h"
#include "TempFolder.h"
#include "WindowsVersion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    // scripts/in-desktop waits for this sign that the desktop's launcher started the driver.
    if (const char* startFile = std::getenv("TROBELIN_START_FILE")) {
        if (FILE* file = std::fopen(startFile, "w"))
            std::fclose(file);
    }
    EndChildrenWithThisProcess();
    PutBackScreenDpi();  // a case killed while it had changed the DPI must not leave it so
    PutBackWindowsVersion();  // nor a run killed while it had the program see another version
    ::testing::InitGoogleTest(&argc, argv);
    // The programs a case starts keep settings in a profile of this run's own (APPDATA), so
    // that an aok.ini stored there is never read by the next case, nor left in the prefix.
    const TempFolder profile;
    const EnvironmentVariableScope appData("APPDATA", profile.Path());
    std::unique_ptr<ReportedWindowsVersion> windowsVersion;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--program=", 10) == 0)
            SetProgramPath(argv[i] + 10);
        else if (std::strncmp(argv[i], "--windows-version=", 18) == 0)
            windowsVersion = std::make_unique<ReportedWindowsVersion>(argv[i] + 18);
    }
    int result = 1;
    if (windowsVersion && !windowsVersion->IsSet())
        std::fprintf(stderr, "cannot set the Windows version that Wine reports to the program\n");
    else
        result = RUN_ALL_TESTS();
    // A filter that names a case no longer there (renamed) would pass having tested nothing.
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 0 && !GTEST_FLAG_GET(list_tests)) {
        std::fprintf(stderr, "no test matches the filter\n");
        result = 1;
    }
    windowsVersion.reset();
    std::fflush(stdout);
    if (const char* exitFile = std::getenv("TROBELIN_EXIT_FILE")) {
        FILE* file = std::fopen(exitFile, "w");
        if (!file || std::fprintf(file, "%d\n", result) < 0 || std::fclose(file) != 0)
            std::fprintf(stderr, "cannot write the exit code to %s\n", exitFile);
    }
    return result;
}
