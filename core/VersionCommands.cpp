// VersionCommands.cpp: a version is a set of game files; each command writes its set.
#include "VersionCommands.h"

#include "GameFiles.h"
#include "PayloadStore.h"

#include <windows.h>

namespace {

void RemoveMarker(const AppState& state)
{
    if (FileExists(state.MarkerPath))
        DeleteFileA(state.MarkerPath.c_str());  // a marker that stays is no reason to stop
}

void ConfirmIfInstalled(const AppState& state, MainView& view, const char* confirmation)
{
    if (FileExists(state.GameExePath))
        view.ShowInfo(confirmation);
}

}  // namespace

void SwitchToVersion20(const AppState& state, MainView& view)
{
    SaveResourceToFile(kPayloadType, kPayload20Exe, state.GameExePath);
    RemoveMarker(state);
    ConfirmIfInstalled(state, view, "Cambiado a Empires 2.0!");
}

void SwitchToVersion20A(const AppState& state, MainView& view)
{
    SaveResourceToFile(kPayloadType, kPayload20aExe, state.GameExePath);
    RemoveMarker(state);
    ConfirmIfInstalled(state, view, "Cambiado a Empires 2.0A!");
}

void SwitchToVersion20B(const AppState& state, MainView& view)
{
    SaveResourceToFile(kPayloadType, kPayloadAddon, state.AddonPath);
    SaveResourceToFile(kPayloadType, kPayloadMarker, state.MarkerPath);
    SaveResourceToFile(kPayloadType, kPayload20aExe, state.GameExePath);
    ConfirmIfInstalled(state, view, "Cambiado a Empires 2.0B!");
}
