// The files of a folder reached through its handle: what stands at a name is shown before
// anything is written through it, the folder held is the one acted on even once its path
// leads elsewhere, and every failure comes back as the system's error code.
#include "win32/FolderFiles.h"

#include "Files.h"
#include "LinuxCommands.h"
#include "TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// What a player's program could plant at a name of the game folder.
enum class Plant { HardLink, UnixSymbolicLink, Folder };

// Plants at folder\name something that leads to (or is) elsewhere\system.dll; false when this
// machine cannot make it.
bool PlantAt(Plant plant, const TempFolder& folder, const std::string& name, const TempFolder& elsewhere)
{
    const std::string target = elsewhere / "system.dll";
    switch (plant) {
    case Plant::HardLink:
        return CreateHardLinkA((folder / name).c_str(), target.c_str(), nullptr) != FALSE;
    case Plant::UnixSymbolicLink:
        return MakeUnixSymbolicLink(folder / name, target) && Exists(folder / name);
    case Plant::Folder:
        return CreateDirectoryA((folder / name).c_str(), nullptr) != FALSE;
    }
    return false;
}

void ClearPlant(Plant plant, const TempFolder& folder, const std::string& name)
{
    if (plant == Plant::UnixSymbolicLink)
        RunLinux("Z:\\bin\\rm -f \"" + LinuxPathOf(folder / name) + "\"");
    else if (plant == Plant::Folder)
        RemoveDirectoryA((folder / name).c_str());
    else
        DeleteFileA((folder / name).c_str());
}

}  // namespace

// Each way of writing at a name, met by each thing a player's program could plant there: all
// are refused with the plant's own error, and the file behind the plant keeps its bytes.
TEST(FolderFiles, WritesRefuseWhatIsNoPlainFileOfThatName)
{
    using Write = std::function<DWORD(HANDLE folder, const std::string& name)>;
    struct WriteCase { const char* name; Write write; };
    const WriteCase writes[] = {
        {"open for writing",
         [](HANDLE folder, const std::string& name) {
             FileHandle file;
             const DWORD error = OpenFileIn(folder, name, GENERIC_WRITE, 0, FileCheck::OneName, file);
             if (!error) {
                 DWORD written = 0;
                 WriteFile(file.Get(), "planted", 7, &written, nullptr);
             }
             return error;
         }},
        {"make a new file in its place",
         [](HANDLE folder, const std::string& name) {
             FileHandle file;
             return CreateNewFileIn(folder, name, GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL, file);
         }},
        {"copy onto it",
         [](HANDLE folder, const std::string& name) {
             return CopyFileIn(folder, "Empires2.exe", name);
         }},
        {"set its attributes",
         [](HANDLE folder, const std::string& name) {
             FileHandle file;
             const DWORD error = OpenFileIn(folder, name, FILE_WRITE_ATTRIBUTES, 0, FileCheck::OneName, file);
             return error ? error : SetAttributes(file.Get(), FILE_ATTRIBUTE_READONLY);
         }},
    };
    struct PlantCase { const char* name; Plant plant; DWORD error; };
    const PlantCase plants[] = {
        {"hard link to a file elsewhere", Plant::HardLink, kErrorFileWithOtherNames},
        {"Unix symbolic link to a file elsewhere", Plant::UnixSymbolicLink, kErrorLinkAtName},
        {"folder", Plant::Folder, ERROR_ACCESS_DENIED},
    };
    TempFolder game, elsewhere;
    WriteBytes(game / "Empires2.exe", "new game");
    FileHandle folder;
    ASSERT_EQ(OpenFolder(game.Path(), folder), 0u);
    for (const PlantCase& plant : plants) {
        WriteBytes(elsewhere / "system.dll", "a file of the system");
        ASSERT_TRUE(PlantAt(plant.plant, game, "age.dll", elsewhere)) << plant.name;
        for (const WriteCase& write : writes) {
            SCOPED_TRACE(std::string(plant.name) + ", " + write.name);
            EXPECT_EQ(write.write(folder.Get(), "age.dll"), plant.error);
            EXPECT_EQ(ReadBytes(elsewhere / "system.dll"), "a file of the system");
            EXPECT_EQ(AttributesOf(elsewhere / "system.dll") & FILE_ATTRIBUTE_READONLY, 0u);
            EXPECT_TRUE(Exists(game / "age.dll") || plant.plant == Plant::Folder);
        }
        ClearPlant(plant.plant, game, "age.dll");
    }
}

// Reading, renaming and deleting ask only that the name is no link: a hard link is read,
// renamed or deleted as the name it is, which changes no other file; a Unix symbolic link
// (a file of another name under Wine) is refused, so that nothing is read from or deleted
// elsewhere.
TEST(FolderFiles, ReadRenameAndDeleteRefuseOnlyLinks)
{
    using Step = std::function<DWORD(HANDLE folder)>;
    struct StepCase { const char* name; Step step; };
    const StepCase steps[] = {
        {"read",
         [](HANDLE folder) {
             FileHandle file;
             const DWORD error = OpenFileIn(folder, "age.dll", GENERIC_READ, FILE_SHARE_READ, FileCheck::Itself, file);
             char bytes[64] = {};
             DWORD read = 0;
             if (!error && (!ReadFile(file.Get(), bytes, sizeof bytes, &read, nullptr) ||
                            std::string(bytes, read) != "a file of the system"))
                 return static_cast<DWORD>(ERROR_INVALID_DATA);
             return error;
         }},
        {"rename", [](HANDLE folder) { return RenameIn(folder, "age.dll", "age.dl!", false); }},
        {"delete", [](HANDLE folder) { return DeleteIn(folder, "age.dll"); }},
    };
    struct PlantCase { const char* name; Plant plant; DWORD error; };
    const PlantCase plants[] = {
        {"hard link to a file elsewhere", Plant::HardLink, 0},
        {"Unix symbolic link to a file elsewhere", Plant::UnixSymbolicLink, kErrorLinkAtName},
    };
    TempFolder game, elsewhere;
    FileHandle folder;
    ASSERT_EQ(OpenFolder(game.Path(), folder), 0u);
    for (const PlantCase& plant : plants) {
        for (const StepCase& step : steps) {
            SCOPED_TRACE(std::string(plant.name) + ", " + step.name);
            WriteBytes(elsewhere / "system.dll", "a file of the system");
            ASSERT_TRUE(PlantAt(plant.plant, game, "age.dll", elsewhere));
            EXPECT_EQ(step.step(folder.Get()), plant.error);
            EXPECT_EQ(ReadBytes(elsewhere / "system.dll"), "a file of the system");
            ClearPlant(plant.plant, game, "age.dll");
            ClearPlant(plant.plant, game, "age.dl!");
        }
    }
}

// The folder is held by its handle: once its path is renamed away and a link to another
// folder takes the old name, no step reaches the other folder. Each either acts on the held
// folder's files or, where the system would act by the path after all, is refused and leaves
// both folders as they were: Wine keeps each opened file's path and renames, links and
// deletes by it, and its name for a file opened in the held folder is then the other
// folder's, which the check of the name refuses. Windows acts on the objects.
TEST(FolderFiles, StepsActOnTheHeldFolderWhenItsPathLeadsElsewhere)
{
    using Step = std::function<DWORD(HANDLE folder)>;
    struct Case {
        const char* name;
        Step step;
        std::map<std::string, std::string> held;  // the held folder's contents afterwards
        bool mayBeRefused;                        // by the check of the name, where the system goes by paths
    };
    const std::map<std::string, std::string> before = {{"Empires2.exe", "held game"}, {"Empires2.ex~", "held new"}};
    const Case cases[] = {
        {"rename", [](HANDLE folder) { return RenameIn(folder, "Empires2.exe", "Empires2.ex!", false); },
         {{"Empires2.ex!", "held game"}, {"Empires2.ex~", "held new"}}, true},
        {"rename over", [](HANDLE folder) { return RenameIn(folder, "Empires2.ex~", "Empires2.exe", true); },
         {{"Empires2.exe", "held new"}}, true},
        {"delete", [](HANDLE folder) { return DeleteIn(folder, "Empires2.ex~"); }, {{"Empires2.exe", "held game"}},
         true},
        {"copy", [](HANDLE folder) { return CopyFileIn(folder, "Empires2.exe", "Empires2.ex#"); },
         {{"Empires2.exe", "held game"}, {"Empires2.ex~", "held new"}, {"Empires2.ex#", "held game"}}, true},
        {"hard link",
         [](HANDLE folder) {
             FileHandle file;
             const DWORD error = OpenFileIn(folder, "Empires2.exe", FILE_READ_ATTRIBUTES, FILE_SHARE_READ,
                                            FileCheck::Itself, file);
             return error ? error : LinkOpenFile(folder, file.Get(), "Empires2.ex!");
         },
         {{"Empires2.exe", "held game"}, {"Empires2.ex~", "held new"}, {"Empires2.ex!", "held game"}}, true},
        {"new file",
         [](HANDLE folder) {
             FileHandle file;
             const DWORD error = CreateNewFileIn(folder, "trobelin.jnl", GENERIC_WRITE, 0, 0, file);
             DWORD written = 0;
             return error ? error : WriteFile(file.Get(), "journal", 7, &written, nullptr) ? 0 : GetLastError();
         },
         {{"Empires2.exe", "held game"}, {"Empires2.ex~", "held new"}, {"trobelin.jnl", "journal"}}, false},
    };
    const std::map<std::string, std::string> other = {{"Empires2.exe", "other game"}, {"Empires2.ex~", "other new"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        const std::string heldPath = root / "game";
        const std::string movedPath = root / "moved";
        const std::string otherPath = root / "other";
        CreateDirectoryA(heldPath.c_str(), nullptr);
        CreateDirectoryA(otherPath.c_str(), nullptr);
        for (const auto& [name, bytes] : before)
            WriteBytes(heldPath + "\\" + name, bytes);
        for (const auto& [name, bytes] : other)
            WriteBytes(otherPath + "\\" + name, bytes);
        FileHandle folder;
        ASSERT_EQ(OpenFolder(heldPath, folder), 0u);
        RunLinux("Z:\\bin\\mv \"" + LinuxPathOf(heldPath) + "\" \"" + LinuxPathOf(movedPath) + "\"");
        ASSERT_TRUE(MakeUnixSymbolicLink(heldPath, otherPath));
        ASSERT_EQ(ReadBytes(heldPath + "\\Empires2.exe"), "other game");  // the path now leads elsewhere

        const DWORD error = c.step(folder.Get());
        if (error && c.mayBeRefused) {
            EXPECT_EQ(error, kErrorLinkAtName);
            EXPECT_TRUE(FolderHolds(movedPath, before));
        } else {
            EXPECT_EQ(error, 0u);
            EXPECT_TRUE(FolderHolds(movedPath, c.held));
        }
        EXPECT_TRUE(FolderHolds(otherPath, other));
        folder.Close();
        RunLinux("Z:\\bin\\rm -f \"" + LinuxPathOf(heldPath) + "\"");
    }
}

// Failures come back as the codes the system gives for them, so that callers tell a missing
// file from a held or a refused one.
TEST(FolderFiles, FailuresAreTheSystemsErrorCodes)
{
    TempFolder game;
    WriteBytes(game / "Empires2.exe", "game");
    WriteBytes(game / "age.dll", "add-on");
    FileHandle folder;
    ASSERT_EQ(OpenFolder(game.Path(), folder), 0u);
    HANDLE f = folder.Get();
    FileHandle held(CreateFileA((game / "age.dll").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held.IsValid());
    FileHandle file;
    struct Case { const char* name; std::function<DWORD()> step; DWORD error; };
    const Case cases[] = {
        {"open a missing file",
         [&] { return OpenFileIn(f, "on.ini", GENERIC_READ, FILE_SHARE_READ, FileCheck::Itself, file); },
         ERROR_FILE_NOT_FOUND},
        {"delete a missing file", [&] { return DeleteIn(f, "on.ini"); }, ERROR_FILE_NOT_FOUND},
        {"open a file another program holds",
         [&] { return OpenFileIn(f, "age.dll", GENERIC_WRITE, 0, FileCheck::OneName, file); },
         ERROR_SHARING_VIOLATION},
        {"make only a new file where one stands",
         [&] { return CreateOnlyNewFileIn(f, "Empires2.exe", GENERIC_WRITE, 0, 0, file); }, ERROR_ALREADY_EXISTS},
        {"rename onto a file without replacing it",
         [&] { return RenameIn(f, "Empires2.exe", "age.dll", false); }, ERROR_ALREADY_EXISTS},
        {"a name with a folder in it",
         [&] { return OpenFileIn(f, "..\\Empires2.exe", GENERIC_READ, 0, FileCheck::Itself, file); },
         ERROR_INVALID_NAME},
        {"a rename out of the folder", [&] { return RenameIn(f, "Empires2.exe", "sub\\x", true); },
         ERROR_INVALID_NAME},
        {"open the folder of a file", [&] { return OpenFolder(game / "Empires2.exe", file); }, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.step(), c.error);
        file.Close();
    }
    held.Close();
    EXPECT_EQ(ReadBytes(game / "Empires2.exe"), "game");
    EXPECT_EQ(ReadBytes(game / "age.dll"), "add-on");
}

// A listing fails rather than come back short or stale, and names every entry with its
// attributes; attributes go through the handle.
TEST(FolderFiles, ListingAndAttributesGoThroughHandles)
{
    TempFolder game;
    WriteBytes(game / "Empires2.exe", "game");
    WriteBytes(game / "Empires2.exe.2.bak", "kept");
    CreateDirectoryA((game / "Empires2.exe.bak").c_str(), nullptr);
    FileHandle folder;
    ASSERT_EQ(OpenFolder(game.Path(), folder), 0u);

    std::vector<FolderEntry> entries;
    ASSERT_EQ(ListFolder(folder.Get(), entries), 0u);
    std::map<std::string, bool> listed;  // name, is a folder
    for (const FolderEntry& entry : entries)
        listed[entry.name] = (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::map<std::string, bool> expected = {
        {"Empires2.exe", false}, {"Empires2.exe.2.bak", false}, {"Empires2.exe.bak", true}};
    EXPECT_EQ(listed, expected);
    // Listed again through the same held handle, the folder is as it is now (Wine keeps a
    // handle's first listing).
    WriteBytes(game / "Empires2.exe.3.bak", "kept since");
    ASSERT_EQ(ListFolder(folder.Get(), entries), 0u);
    EXPECT_EQ(entries.size(), expected.size() + 1);

    FileHandle file;
    ASSERT_EQ(OpenFileIn(folder.Get(), "Empires2.exe", FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ,
                         FileCheck::OneName, file),
              0u);
    std::vector<FolderEntry> notListed = {{"left as it was"}};
    EXPECT_NE(ListFolder(file.Get(), notListed), 0u) << "a file's handle lists nothing";
    EXPECT_EQ(notListed.size(), 1u);

    ASSERT_EQ(SetAttributes(file.Get(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u);
    DWORD attributes = 0;
    ASSERT_EQ(ReadAttributes(file.Get(), attributes), 0u);
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(AttributesOf(game / "Empires2.exe") & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    ASSERT_EQ(SetAttributes(file.Get(), 0), 0u);
    ASSERT_EQ(ReadAttributesAt(folder.Get(), "Empires2.exe", attributes), 0u);
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0u);
    EXPECT_EQ(ReadAttributesAt(folder.Get(), "Empires2.exe.bak", attributes), 0u);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

// A copy is every byte, past the size of one read, with the source's attributes, under the
// new name only.
TEST(FolderFiles, CopyIsWholeAndReplacesOnlyAPlainFile)
{
    TempFolder game;
    std::string bytes(200 * 1024 + 7, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    WriteBytes(game / "Empires2.exe", bytes);
    SetFileAttributesA((game / "Empires2.exe").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    WriteBytes(game / "Empires2.ex#", "a killed run's half copy");
    FileHandle folder;
    ASSERT_EQ(OpenFolder(game.Path(), folder), 0u);
    ASSERT_EQ(CopyFileIn(folder.Get(), "Empires2.exe", "Empires2.ex#"), 0u);
    EXPECT_TRUE(HoldsBytes(game / "Empires2.ex#", bytes));
    EXPECT_EQ(AttributesOf(game / "Empires2.ex#") & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(HoldsBytes(game / "Empires2.exe", bytes));
    EXPECT_EQ(CopyFileIn(folder.Get(), "on.ini", "on.in#"), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(Exists(game / "on.in#"));
}
