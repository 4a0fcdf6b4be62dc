// Libraries planted beside the program, or in the folder it is started from, under the names
// of system libraries it loads on use: as any program can put them in Downloads. They must
// never be loaded, whatever the window does.
#include "Driver.h"

#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

// comctl32 is loaded when the hints are made, mpr for a game folder on a mapped drive; on
// Windows neither is one of the libraries the system always takes from its own folder.
TEST(PlantedLibrary, NeverLoadedFromTheProgramsOrTheCurrentFolder)
{
    const std::string program = ProgramPath();
    const std::string planted = program.substr(0, program.find_last_of("\\/") + 1) + "plantedlibrary.dll";
    ASSERT_TRUE(Exists(planted)) << planted;
    TempFolder programFolder;
    TempFolder current;  // Downloads, say
    const char* const names[] = {"comctl32.dll", "mpr.dll"};
    for (const char* name : names) {
        ASSERT_TRUE(CopyFileA(planted.c_str(), (programFolder / name).c_str(), FALSE));
        ASSERT_TRUE(CopyFileA(planted.c_str(), (current / name).c_str(), FALSE));
    }
    // Wine takes its own libraries wherever a program asks; Windows takes the first file
    // found, the program's folder first. The case's CTest entry asks Wine for that order.
    char overrides[512] = {};
    GetEnvironmentVariableA("WINEDLLOVERRIDES", overrides, sizeof overrides);
    ASSERT_NE(std::string(overrides).find("comctl32,mpr=n,b"), std::string::npos)
        << "run through its CTest entry, which gives the planted names Windows' order";
    ProgramUnderTest app(programFolder.Path(), current.Path());
    ASSERT_TRUE(app.MainWindow());

    // The hints need comctl32: their showing proves it loaded, from the system's folder.
    RECT button;
    GetWindowRect(app.Control(kVersion20AButtonId), &button);
    SetCursorPos(button.left + 3, button.top + 3);
    SetCursorPos(button.left + 5, button.top + 5);
    EXPECT_EQ(app.VisibleHint(5000), "Click aqui para pasar a 2.0A");
    SetCursorPos(2, 2);
    EXPECT_EQ(app.Close(), 0u);

    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Exists(programFolder / (std::string(name) + ".loaded")));
        EXPECT_FALSE(Exists(current / (std::string(name) + ".loaded")));
    }
}
