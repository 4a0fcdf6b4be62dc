// The embedded entries, and writing one of them to disk: exactly its bytes, or on a
// refusal nothing changed at all. Killed and multi-file switches are in GameFileSwitchTest.
#include "core/Errors.h"
#include "core/GameFileSwitch.h"
#include "core/PayloadStore.h"
#include "core/SideFiles.h"

#include "Files.h"
#include "Helpers.h"
#include "TempFolder.h"
#include "VersionSwitch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>

namespace {

std::string FailureOf(const char* name, const std::string& target)
{
    try {
        SaveResourceToFile(kPayloadType, name, target, TrobelinImage());
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return "<no failure>";
}

std::string CreateErrorText(const std::string& fullPath, DWORD error)
{
    return EFCreateError(fullPath, error).what();
}

class PayloadStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(TrobelinImage()) << "cannot load " << TrobelinPath(); }
    TempFolder m_folder;
};

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names)
{
    reinterpret_cast<std::set<std::string>*>(names)->insert(IS_INTRESOURCE(name) ? "#" : name);
    return TRUE;
}

}  // namespace

TEST_F(PayloadStoreTest, ExecutableCarriesTheFourEntries)
{
    std::set<std::string> names;
    EnumResourceNamesA(TrobelinImage(), kPayloadType, CollectName, reinterpret_cast<LONG_PTR>(&names));
    EXPECT_EQ(names, (std::set<std::string>{"TESTFILE", "TESTFILE2", "TESTFILE3", "TESTFILE4"}));

    // In the language the program looks them up in; their sizes the build checks already.
    const WORD spanish = MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN);
    for (const std::string& name : names)
        EXPECT_TRUE(FindResourceExA(TrobelinImage(), kPayloadType, name.c_str(), spanish)) << name << " in language 3082";
    EXPECT_EQ(EntryBytes(TrobelinImage(), "TESTFILE4"), "onon");
    EXPECT_EQ(EntryBytes(TrobelinImage(), "TESTFILE").substr(0, 2), "MZ");
    EXPECT_NE(EntryBytes(TrobelinImage(), "TESTFILE"), EntryBytes(TrobelinImage(), "TESTFILE2"));
}

TEST_F(PayloadStoreTest, ReplacesAnyExistingFileWithExactlyTheEntry)
{
    const std::string target = m_folder / "on.ini";
    for (const std::string& old : {std::string(), std::string("o"), std::string(100000, 'x')}) {
        WriteBytes(target, old);
        SaveResourceToFile(kPayloadType, kPayloadMarker, target, TrobelinImage());
        EXPECT_EQ(ReadBytes(target), "onon") << "over " << old.size() << " bytes";
        EXPECT_FALSE(Exists(PreparedPathFor(target)));
    }
    // The biggest entry, into a new file.
    SaveResourceToFile(kPayloadType, kPayload20Exe, m_folder / "Empires2.exe", TrobelinImage());
    EXPECT_TRUE(HoldsBytes(m_folder / "Empires2.exe", EntryBytes(TrobelinImage(), kPayload20Exe)));
}

TEST_F(PayloadStoreTest, UnknownEntryTouchesNothing)
{
    const std::string target = m_folder / "Empires2.exe";
    WriteBytes(target, "old game");
    EXPECT_EQ(FailureOf("TESTFILE9", target), EResNotFound("TESTFILE9").what());
    EXPECT_EQ(ReadBytes(target), "old game");
    EXPECT_EQ(FailureOf("TESTFILE9", m_folder / "new.exe"), EResNotFound("TESTFILE9").what());
    EXPECT_FALSE(Exists(m_folder / "new.exe"));
}

TEST_F(PayloadStoreTest, MissingFolderNamesTheFullPathAndCreatesNothing)
{
    std::string failure;
    {
        const CurrentFolderScope current(m_folder.Path());
        failure = FailureOf(kPayloadMarker, "gone\\on.ini");  // relative: made absolute
    }
    EXPECT_EQ(failure, CreateErrorText(m_folder / "gone\\on.ini", ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(Exists(m_folder / "gone"));
}

namespace {

enum class WriteFault { ReadOnly, HeldOpen, FullDrive };

// A refused write names its reason and leaves the target exactly as it was, with nothing
// beside it. How the player sees these faults is checked with the real window (FaultSweep).
void ExpectRefusedWriteLeavesTheTargetAsItWas(const std::string& folderPath, WriteFault fault)
{
    TempFolder folder(folderPath);
    const std::string target = folder / "Empires2.exe";
    const std::string old(150000, 'o');  // a whole executable would not fit the small drive
    WriteBytes(target, old);
    if (fault == WriteFault::ReadOnly)
        SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
    const DWORD attributes = AttributesOf(target);

    std::optional<HeldFile> game;  // the running game, for as long as the write is tried
    if (fault == WriteFault::HeldOpen) {
        game.emplace(target);
        EXPECT_TRUE(game->IsHeld());
    }
    const std::string failure = FailureOf(kPayload20aExe, target);
    game.reset();
    const std::string expected = fault == WriteFault::ReadOnly   ? EFCreateError(target, ERROR_ACCESS_DENIED, FileRefusal::ReadOnlyOnPurpose).what()
                                 : fault == WriteFault::HeldOpen ? CreateErrorText(target, ERROR_SHARING_VIOLATION)
                                                                 : std::string(EWriteError().what());
    EXPECT_EQ(failure, expected);
    EXPECT_TRUE(HoldsBytes(target, old));
    EXPECT_EQ(AttributesOf(target), attributes);
    const auto contents = FolderContents(folder.Path());
    EXPECT_EQ(contents.size(), 1u) << NamesIn(contents);
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace

TEST_F(PayloadStoreTest, RefusedWriteLeavesTheTargetAsItWas)
{
    struct Case { const char* name; WriteFault fault; };
    const Case cases[] = {
        {"read-only", WriteFault::ReadOnly},
        {"held open by the running game", WriteFault::HeldOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRefusedWriteLeavesTheTargetAsItWas(m_folder.Path(), c.fault);
    }
}

TEST_F(PayloadStoreTest, WriteToAFullDriveLeavesTheTargetAsItWas)
{
    // scripts/small-drive makes T:, a small tmpfs; mounting it needs root.
    if (!Exists("T:\\trobelin-small-drive"))
        GTEST_SKIP() << "no small drive T: (scripts/small-drive, run as root)";
    ExpectRefusedWriteLeavesTheTargetAsItWas("T:\\", WriteFault::FullDrive);
}
