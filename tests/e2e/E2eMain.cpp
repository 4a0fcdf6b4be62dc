// E2eMain.cpp: GoogleTest's main for the end-to-end driver. It runs inside a Wine virtual
// desktop whose launcher loses the exit code, so the code also goes to TROBELIN_EXIT_FILE.
#include "ChildProcesses.h"
#include "Driver.h"
#include "ScreenDpi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    EndChildrenWithThisProcess();
    PutBackScreenDpi();  // a case killed while it had changed the DPI must not leave it so
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--program=", 10) == 0)
            SetProgramPath(argv[i] + 10);
    const int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    if (const char* exitFile = std::getenv("TROBELIN_EXIT_FILE")) {
        if (FILE* file = std::fopen(exitFile, "w")) {
            std::fprintf(file, "%d\n", result);
            std::fclose(file);
        }
    }
    return result;
}
