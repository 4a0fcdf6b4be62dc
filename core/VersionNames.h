// VersionNames.h: the three versions a switch can install, by the names players and scripts
// give them. No Win32 here: the command line's parse uses it, on Windows and in the host's
// fuzzing build (tests/fuzz).
#pragma once
#include <optional>
#include <string_view>

enum class GameVersion { V20, V20A, V20B };

// "2.0", "2.0A" or "2.0B": the name the buttons and the command line use.
const char* NameOf(GameVersion version);

// The version a name stands for, letters in any case; nothing for any other text.
std::optional<GameVersion> VersionNamed(std::string_view name);
