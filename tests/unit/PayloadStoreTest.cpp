// Writing embedded entries to disk: the entries themselves, the errors, and that a failed
// or interrupted write never leaves a damaged game file.
#include "core/Errors.h"
#include "core/GameFileSwitch.h"
#include "core/PayloadStore.h"
#include "core/SideFiles.h"

#include "Files.h"
#include "Helpers.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <random>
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

    struct Case { const char* name; DWORD size; };
    const Case cases[] = {{"TESTFILE", 2560000}, {"TESTFILE2", 2555904}, {"TESTFILE3", 798720}, {"TESTFILE4", 4}};
    const WORD spanish = MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MODERN);
    ASSERT_EQ(spanish, 3082);
    for (const Case& c : cases) {
        const HRSRC entry = FindResourceExA(TrobelinImage(), kPayloadType, c.name, spanish);
        ASSERT_TRUE(entry) << c.name << " in language 3082";
        EXPECT_EQ(SizeofResource(TrobelinImage(), entry), c.size) << c.name;
    }
    EXPECT_EQ(EntryBytes(TrobelinImage(), "TESTFILE4"), "onon");
    EXPECT_EQ(EntryBytes(TrobelinImage(), "TESTFILE").substr(0, 2), "MZ");
    EXPECT_NE(EntryBytes(TrobelinImage(), "TESTFILE"), EntryBytes(TrobelinImage(), "TESTFILE2"));
}

TEST_F(PayloadStoreTest, ReplacesAnyExistingFileWithExactlyTheEntry)
{
    const std::string target = m_folder / "on.ini";
    for (const std::string& old : {std::string(), std::string("o"), std::string(100000, 'x')}) {
        WriteBytes(target, old);
        EXPECT_TRUE(SaveResourceToFile(kPayloadType, kPayloadMarker, target, TrobelinImage()));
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
    EXPECT_EQ(FailureOf("TESTFILE9", target), "Resource TESTFILE9 not found");
    EXPECT_EQ(ReadBytes(target), "old game");
    EXPECT_EQ(FailureOf("TESTFILE9", m_folder / "new.exe"), "Resource TESTFILE9 not found");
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

TEST_F(PayloadStoreTest, ReadOnlyTargetIsRefusedAndKept)
{
    const std::string target = m_folder / "Empires2.exe";
    WriteBytes(target, "old game");
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(FailureOf(kPayload20Exe, target), CreateErrorText(target, ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadBytes(target), "old game");
    EXPECT_TRUE(AttributesOf(target) & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(Exists(PreparedPathFor(target)));
}

TEST_F(PayloadStoreTest, TargetHeldOpenByAnotherProcessIsRefusedAndKept)
{
    const std::string target = m_folder / "Empires2.exe";
    WriteBytes(target, "running game");
    const std::string eventName = "trobelin-hold-" + std::to_string(GetCurrentProcessId());
    const HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    const HANDLE holder = StartSelf("--hold \"" + target + "\" " + eventName);
    ASSERT_TRUE(holder);
    ASSERT_EQ(WaitForSingleObject(ready, 30000), WAIT_OBJECT_0);

    EXPECT_EQ(FailureOf(kPayload20aExe, target), CreateErrorText(target, ERROR_SHARING_VIOLATION));

    TerminateProcess(holder, 0);
    WaitForSingleObject(holder, INFINITE);
    CloseHandle(holder);
    CloseHandle(ready);
    EXPECT_EQ(ReadBytes(target), "running game");
    EXPECT_FALSE(Exists(PreparedPathFor(target)));
}

TEST_F(PayloadStoreTest, LeftoverFromAKilledRunIsConsumed)
{
    const std::string target = m_folder / "age.dll";
    WriteBytes(PreparedPathFor(target), std::string(5000, 'j'));
    SaveResourceToFile(kPayloadType, kPayloadAddon, target, TrobelinImage());
    EXPECT_TRUE(HoldsBytes(target, EntryBytes(TrobelinImage(), kPayloadAddon)));
    EXPECT_FALSE(Exists(PreparedPathFor(target)));
}

// The build maps a small RAM drive as T: (scripts/small-drive); without it this is skipped.
TEST_F(PayloadStoreTest, FullDriveKeepsTheOldExecutable)
{
    if (!Exists("T:\\trobelin-small-drive"))
        GTEST_SKIP() << "no small drive mapped as T: (mounting a tmpfs needs root)";
    TempFolder game("T:\\");
    const std::string target = game / "Empires2.exe";
    const std::string old(150000, 'o');
    WriteBytes(target, old);
    ASSERT_EQ(ReadBytes(target), old);

    EXPECT_EQ(FailureOf(kPayload20Exe, target), "Stream write error");
    EXPECT_TRUE(HoldsBytes(target, old));
    EXPECT_FALSE(Exists(PreparedPathFor(target)));
}

TEST_F(PayloadStoreTest, KilledAtAnyMomentLeavesOneWholeVersion)
{
    const std::string target = m_folder / "Empires2.exe";
    const std::string version20 = EntryBytes(TrobelinImage(), kPayload20Exe);
    const std::string version20a = EntryBytes(TrobelinImage(), kPayload20aExe);
    SaveResourceToFile(kPayloadType, kPayload20Exe, target, TrobelinImage());

    std::mt19937 random(20041222);
    std::uniform_int_distribution<DWORD> delay(0, 60);
    const int kills = 100;
    int damaged = 0;
    for (int i = 0; i < kills; ++i) {
        const std::string eventName = "trobelin-switch-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(i);
        const HANDLE started = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
        const HANDLE child = StartSelf("--switch-forever \"" + target + "\" " + eventName);
        ASSERT_TRUE(child);
        ASSERT_EQ(WaitForSingleObject(started, 30000), WAIT_OBJECT_0);
        Sleep(delay(random));
        TerminateProcess(child, 9);
        WaitForSingleObject(child, INFINITE);
        CloseHandle(child);
        CloseHandle(started);
        const std::string now = ReadBytes(target);
        if (now != version20 && now != version20a) {
            ++damaged;
            ADD_FAILURE() << "kill " << i << " left " << now.size() << " bytes that are neither version";
        }
    }
    EXPECT_EQ(damaged, 0) << "of " << kills << " kills";
}
