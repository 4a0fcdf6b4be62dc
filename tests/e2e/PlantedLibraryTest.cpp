// Libraries planted beside the program, or in the folder it is started from, under the names
// of system libraries it loads on use: as any program can put them in Downloads. They must
// never be loaded, whatever the window does.
#include "Driver.h"

#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the control program from folder, in currentFolder, loading name by its bare name.
bool LoadedByName(const std::string& folder, const std::string& currentFolder, const char* name)
{
    const std::string control = folder + "\\loadbyname.exe";
    std::string commandLine = "\"" + control + "\" " + name;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(control.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        currentFolder.c_str(), &startup, &process))
        return false;
    const bool isEnded = WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return isEnded;
}

}  // namespace

// comctl32 is loaded when the hints are made; on Windows it is not one of the libraries the
// system always takes from its own folder. (mpr, which the program needs only for a repeat as
// administrator on a network drive, it loads by its full path in the system's folder.)
TEST(PlantedLibrary, NeverLoadedFromTheProgramsOrTheCurrentFolder)
{
    const std::string program = ProgramPath();
    const std::string builtBeside = program.substr(0, program.find_last_of("\\/") + 1);
    const std::string planted = builtBeside + "plantedlibrary.dll";
    ASSERT_TRUE(Exists(planted)) << planted;
    TempFolder programFolder;
    TempFolder current;  // Downloads, say
    const char* const names[] = {"comctl32.dll"};
    for (const char* name : names) {
        ASSERT_TRUE(CopyFileA(planted.c_str(), (programFolder / name).c_str(), FALSE));
        ASSERT_TRUE(CopyFileA(planted.c_str(), (current / name).c_str(), FALSE));
    }
    // Wine takes its own libraries wherever a program asks; Windows takes the first file
    // found, the program's folder first. The case's CTest entry asks Wine for that order.
    char overrides[512] = {};
    GetEnvironmentVariableA("WINEDLLOVERRIDES", overrides, sizeof overrides);
    ASSERT_NE(std::string(overrides).find("comctl32=n,b"), std::string::npos)
        << "run through its CTest entry, which gives the planted names Windows' order";
    // The control: a program that loads the name by itself, from the folder that holds the
    // planted library, does load it. Without that, the markers' absence below shows nothing.
    {
        TempFolder controlFolder;
        ASSERT_TRUE(CopyFileA((builtBeside + "loadbyname.exe").c_str(), (controlFolder / "loadbyname.exe").c_str(), FALSE));
        for (const char* name : names) {
            ASSERT_TRUE(CopyFileA(planted.c_str(), (controlFolder / name).c_str(), FALSE));
            ASSERT_TRUE(LoadedByName(controlFolder.Path(), current.Path(), name));
            EXPECT_TRUE(Exists(controlFolder / (std::string(name) + ".loaded")))
                << "a program that loads " << name << " by its name did not take the one beside it";
        }
    }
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
