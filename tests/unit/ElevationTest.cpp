// Which refusals of a switch offer the repeat with administrator rights (only those where
// rights can help), what reaches the repeat, and how its outcome is read back.
#include "app/CommandLineRun.h"
#include "app/Elevation.h"
#include "app/PlayerTexts.h"
#include "core/Errors.h"
#include "core/GameFileSwitch.h"
#include "core/PayloadStore.h"
#include "win32/Handles.h"
#include "win32/WideText.h"

#include "Files.h"
#include "TempFolder.h"
#include "VersionSwitch.h"

#include <gtest/gtest.h>

#include <memory>

TEST(Elevation, OnlyTheSystemsAccessDeniedIsOffered)
{
    TempFolder game;
    const std::string exe = game / "Empires2.exe";
    WriteBytes(exe, "old game");
    SetFileAttributesA(exe.c_str(), FILE_ATTRIBUTE_READONLY);
    try {
        SaveResourceToFile(kPayloadType, kPayload20Exe, exe, TrobelinImage());
        ADD_FAILURE() << "a read-only executable was replaced";
    } catch (const EFCreateError& refusal) {
        EXPECT_EQ(refusal.SystemError(), static_cast<unsigned long>(ERROR_ACCESS_DENIED));
        EXPECT_FALSE(IsSystemAccessDenied(refusal));
    }
    SetFileAttributesA(exe.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Rights help only where the system refuses for lack of them.
    const std::string folderNamedLikeTheGame = game / "age.dll";
    CreateDirectoryA(folderNamedLikeTheGame.c_str(), nullptr);
    const std::string held = game / "on.ini";
    WriteBytes(held, "held");
    const FileHandle holder(CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder.IsValid());
    struct Case { const char* name; std::string path; DWORD error; bool isOffered; };
    const Case cases[] = {
        {"a file the folder refused to create", game / "new.ini", ERROR_ACCESS_DENIED, true},
        {"a folder named like a game file", folderNamedLikeTheGame, ERROR_ACCESS_DENIED, false},
        {"a file another program holds", held, ERROR_ACCESS_DENIED, false},
        {"a file this player may write after all", exe, ERROR_ACCESS_DENIED, false},
        {"a sharing violation", exe, ERROR_SHARING_VIOLATION, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSystemAccessDenied(EFCreateError(c.path, c.error)), c.isOffered);
    }

    // The kind decides too: a journal refused for lack of rights is offered like a game file;
    // a deletion refused, and a name taken, are not.
    const std::string refused = game / "new.ini";
    EXPECT_TRUE(IsSystemAccessDenied(EJournalUnreadable(refused, ERROR_ACCESS_DENIED)));
    EXPECT_FALSE(IsSystemAccessDenied(EFDeleteError(refused, ERROR_ACCESS_DENIED)));
    EXPECT_FALSE(IsSystemAccessDenied(EKeptNameTaken(refused)));
}

// A window with administrator rights has no repeat to offer, and looks behind no refusal:
// the look opens the refused file for writing and makes a new file beside it, in a folder
// such a window has not checked.
TEST(Elevation, AdministratorsWindowLooksBehindNoRefusal)
{
    if (!IsRunningAsAdministrator())
        GTEST_SKIP() << "needs an administrator's token, as Wine gives a program it starts";
    TempFolder game;
    const std::string exe = game / "Empires2.exe";
    WriteBytes(exe, "old game");
    struct CloseWatch {
        void operator()(HANDLE watch) const { FindCloseChangeNotification(watch); }
    };
    const HANDLE watch = FindFirstChangeNotificationA(game.Path().c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    ASSERT_NE(watch, INVALID_HANDLE_VALUE);
    const std::unique_ptr<void, CloseWatch> changes(watch);
    EXPECT_FALSE(IsRepeatOffered(EFCreateError(exe, ERROR_ACCESS_DENIED)));
    EXPECT_EQ(WaitForSingleObject(watch, 1000), DWORD{WAIT_TIMEOUT}) << "a file was made in the game folder";
}

TEST(Elevation, LocalFolderReachesTheRepeatUnchanged)
{
    TempFolder folder;
    for (const std::string& path : {folder.Path() + "\\", std::string("C:\\windows\\"), std::string("\\\\servidor\\juegos\\AoK\\")})
        EXPECT_EQ(UniversalPathOf(path), path);
}

// The repeat's exit code alone is not its outcome: a 0 without a message is no success.
TEST(Elevation, OutcomeOfTheRepeatNeedsItsResult)
{
    TempFolder folder;
    // Which of the program's own words; PlayerTexts' test pins them.
    const std::wstring noResult = RepeatWithoutResultText(true);
    // The result file holds the message in UTF-16.
    struct Case { const char* name; DWORD exitCode; const wchar_t* result; bool isSwitched; std::wstring message; };
    const Case cases[] = {
        {"switched", 0, L"Cambiado a Empires 2.0!", true, L"Cambiado a Empires 2.0!"},
        {"0 with an empty result", 0, L"", false, noResult},
        {"0 with no result file", 0, nullptr, false, noResult},
        {"the result could not be written", kResultNotWrittenExitCode, L"", false, noResult},
        {"failed", 1, L"Cannot create file \"C:\\\u0418\u0433\u0440\u044b\\Empires2.exe\"", false,
         L""},
        {"ended without a word", 1, L"", false, RepeatWithoutResultText(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string result = folder / "tro1.tmp";
        DeleteFileA(result.c_str());
        if (c.result)
            WriteBytes(result, std::string(reinterpret_cast<const char*>(c.result), wcslen(c.result) * sizeof(wchar_t)));
        const ElevatedOutcome outcome = ReadElevatedOutcome(c.exitCode, result);
        EXPECT_EQ(outcome.isSwitched, c.isSwitched);
        // A message written is read back as it is; none written is the program's own words.
        EXPECT_EQ(outcome.message, c.message.empty() ? std::wstring(c.result) : c.message);
    }
}
