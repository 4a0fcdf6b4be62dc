// VersionCommands.cpp: a version is a set of game files; each command switches to its set.
#include "VersionCommands.h"

#include "GameFileSwitch.h"
#include "GameFiles.h"
#include "PayloadStore.h"
#include "VirtualStore.h"

#include <windows.h>

namespace {

// Writes the version's files all or none, after finishing whatever a killed run left beside
// any of the game files. Removals come after the executable is in place. A virtualised copy
// of on.ini, which the game would read in place of the real one, goes as part of the same
// switch: whatever it holds, the game then sees the version the switch confirms.
void SwitchTo(const AppState& state, MainView& view, std::vector<GameFileChange> changes)
{
    const std::string shadowMarker = VirtualStorePathOf(state.MarkerPath);
    if (!shadowMarker.empty() && FileExists(shadowMarker))
        changes.push_back({shadowMarker, nullptr});
    SwitchGameFiles(changes, GameFilesOf(state), nullptr,
                    [&view](DWORD waitedMs) { view.WaitForOtherCopy(waitedMs); });
}

void ConfirmIfInstalled(const AppState& state, MainView& view, const char* confirmation)
{
    if (FileExists(state.GameExePath))
        view.ShowInfo(confirmation);
}

}  // namespace

void SwitchToVersion20(const AppState& state, MainView& view)
{
    SwitchTo(state, view, {{state.GameExePath, kPayload20Exe, true}, {state.MarkerPath, nullptr}});
    ConfirmIfInstalled(state, view, "Cambiado a Empires 2.0!");
}

void SwitchToVersion20A(const AppState& state, MainView& view)
{
    SwitchTo(state, view, {{state.GameExePath, kPayload20aExe, true}, {state.MarkerPath, nullptr}});
    ConfirmIfInstalled(state, view, "Cambiado a Empires 2.0A!");
}

void SwitchToVersion20B(const AppState& state, MainView& view)
{
    SwitchTo(state, view, {{state.AddonPath, kPayloadAddon, true},
                     {state.MarkerPath, kPayloadMarker},
                     {state.GameExePath, kPayload20aExe, true}});
    ConfirmIfInstalled(state, view, "Cambiado a Empires 2.0B!");
}
