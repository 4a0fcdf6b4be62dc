// VersionCommands.cpp: a version is a set of game files; each command switches to its set.
#include "VersionCommands.h"

#include "GameFileSwitch.h"
#include "GameFiles.h"
#include "PayloadStore.h"

#include <windows.h>

namespace {

// Writes the version's files all or none, after finishing whatever a killed run left beside
// any of the three game files. The marker goes last, so it is only removed once the
// executable is in place.
void SwitchTo(const AppState& state, const std::vector<GameFileChange>& changes)
{
    SwitchGameFiles(changes, GameFilesOf(state));
}

void ConfirmIfInstalled(const AppState& state, MainView& view, const char* confirmation)
{
    if (FileExists(state.GameExePath))
        view.ShowInfo(confirmation);
}

}  // namespace

void SwitchToVersion20(const AppState& state, MainView& view)
{
    SwitchTo(state, {{state.GameExePath, kPayload20Exe, true}, {state.MarkerPath, nullptr}});
    ConfirmIfInstalled(state, view, "Cambiado a Empires 2.0!");
}

void SwitchToVersion20A(const AppState& state, MainView& view)
{
    SwitchTo(state, {{state.GameExePath, kPayload20aExe, true}, {state.MarkerPath, nullptr}});
    ConfirmIfInstalled(state, view, "Cambiado a Empires 2.0A!");
}

void SwitchToVersion20B(const AppState& state, MainView& view)
{
    SwitchTo(state, {{state.AddonPath, kPayloadAddon, true},
                     {state.MarkerPath, kPayloadMarker},
                     {state.GameExePath, kPayload20aExe, true}});
    ConfirmIfInstalled(state, view, "Cambiado a Empires 2.0B!");
}
