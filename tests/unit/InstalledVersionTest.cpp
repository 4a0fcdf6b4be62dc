// The installed version, told from real game files in a temporary folder, with the player's
// VirtualStore copy of on.ini where Windows would show the game one.
#include "app/PlayerTexts.h"

#include "core/AppState.h"
#include "core/GameFolder.h"
#include "core/InstalledVersion.h"
#include "core/PayloadStore.h"
#include "core/VirtualStore.h"
#include "win32/WideText.h"

#include "Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Sets an environment variable for as long as it lives, then puts the old value back.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const std::string& value) : m_name(name)
    {
        char old[1024];
        const DWORD length = GetEnvironmentVariableA(name, old, sizeof old);
        m_hadValue = length > 0 && length < sizeof old;
        if (m_hadValue)
            m_old.assign(old, length);
        SetEnvironmentVariableA(name, value.c_str());
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;
    ~EnvironmentScope() { SetEnvironmentVariableA(m_name, m_hadValue ? m_old.c_str() : nullptr); }

private:
    const char* m_name;
    std::string m_old;
    bool m_hadValue = false;
};

constexpr char kForeign[] = "foreign";  // bytes of no entry

// A file's state: nullptr absent, kForeign, or the name of the entry it holds.
void Place(const std::string& path, const char* content)
{
    DeleteFileA(path.c_str());
    if (!content)
        return;
    WriteBytes(path, content == kForeign ? std::string("not a file of ours") : EntryBytes(TrobelinImage(), content));
}

// Every folder above the file, as Windows makes them for a virtualised write.
void MakeFoldersFor(const std::string& file)
{
    for (size_t slash = file.find('\\', 3); slash != std::string::npos; slash = file.find('\\', slash + 1))
        CreateDirectoryA(file.substr(0, slash).c_str(), nullptr);
}

}  // namespace

TEST(InstalledVersion, ReadsWhatTheGameLoads)
{
    ASSERT_TRUE(TrobelinImage());
    TempFolder programFiles;  // the game is installed under "Program Files"
    TempFolder localAppData;
    const EnvironmentScope protectedFolder("ProgramFiles", programFiles.Path());
    const EnvironmentScope userData("LOCALAPPDATA", localAppData.Path());

    const std::string game = programFiles / "AoK";
    CreateDirectoryA(game.c_str(), nullptr);
    AppState state;
    state.Game = GameFolder(game + "\\");
    const std::string shadow = VirtualStorePathOf(state.Game.MarkerPath());
    ASSERT_EQ(shadow, localAppData.Path() + "\\VirtualStore" + state.Game.MarkerPath().substr(2));

    struct Case {
        const char* exe;
        const char* addon;
        const char* marker;
        const char* shadowMarker;  // the VirtualStore copy of on.ini
        std::string expected;
    };
    const std::string v20 = "Versi\xf3n instalada: 2.0", v20a = v20 + "A", v20b = v20 + "B";
    const std::string unknown = "Versi\xf3n instalada: desconocida";
    const Case cases[] = {
        {nullptr, kPayloadAddon, kPayloadMarker, nullptr, ""},
        {kPayload20Exe, nullptr, nullptr, nullptr, v20},
        {kPayload20Exe, kPayloadAddon, nullptr, nullptr, v20},
        {kPayload20Exe, kForeign, nullptr, nullptr, v20},
        {kPayload20aExe, nullptr, nullptr, nullptr, v20a},
        {kPayload20aExe, kPayloadAddon, nullptr, nullptr, v20a},
        {kPayload20aExe, kPayloadAddon, kPayloadMarker, nullptr, v20b},
        {kForeign, nullptr, nullptr, nullptr, unknown},
        {kForeign, kPayloadAddon, kPayloadMarker, nullptr, unknown},
        {kPayloadAddon, nullptr, nullptr, nullptr, unknown},
        {kPayload20Exe, kPayloadAddon, kPayloadMarker, nullptr, unknown},
        {kPayload20aExe, nullptr, kPayloadMarker, nullptr, unknown},
        {kPayload20aExe, kForeign, kPayloadMarker, nullptr, unknown},
        {kPayload20aExe, kPayloadAddon, kForeign, nullptr, unknown},
        // The game reads the VirtualStore copy whatever the real folder holds.
        {kPayload20aExe, kPayloadAddon, nullptr, kPayloadMarker, v20b},
        {kPayload20aExe, kPayloadAddon, kPayloadMarker, kForeign, unknown},
        {kPayload20aExe, nullptr, nullptr, kPayloadMarker, unknown},
        {kPayload20Exe, kPayloadAddon, nullptr, kPayloadMarker, unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.exe ? c.exe : "-") << " " << (c.addon ? c.addon : "-") << " "
                                        << (c.marker ? c.marker : "-") << " " << (c.shadowMarker ? c.shadowMarker : "-"));
        Place(state.Game.ExePath(), c.exe);
        Place(state.Game.AddonPath(), c.addon);
        Place(state.Game.MarkerPath(), c.marker);
        RemoveTree(localAppData / "VirtualStore");
        if (c.shadowMarker) {
            MakeFoldersFor(shadow);
            Place(shadow, c.shadowMarker);
        }
        EXPECT_EQ(InstalledVersionText(ReadInstalledVersion(state.Game)), WideFromWindows1252(c.expected));
    }
}

TEST(InstalledVersion, NoFolderChosenShowsNothing)
{
    // An empty stored path would name the current folder's files; that is no choice.
    TempFolder current;
    WriteBytes(current / "Empires2.exe", EntryBytes(TrobelinImage(), kPayload20Exe));
    const CurrentFolderScope scope(current.Path());
    AppState state;
    state.Game = GameFolder("");
    EXPECT_EQ(ReadInstalledVersion(state.Game), InstalledVersion::NoGame);
    EXPECT_EQ(InstalledVersionText(InstalledVersion::NoGame), L"");
}
