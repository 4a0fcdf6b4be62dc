// GameFolder.h: the game's folder as the program names it: its game files, whether it holds
// the game, and how every command opens it.
#pragma once
#include "GameFolderHold.h"
#include "SwitchLock.h"

#include <string>
#include <vector>

// Whose view of the game a command works on: the running user's, whose virtualised copy of
// on.ini goes with a switch; or only the game folder's, for a process that runs with
// another user's rights (the administrator repeat), which leaves that copy to the player.
enum class SwitchReach { GameAsThisUserSeesIt, GameFolderOnly };

// How a command that opens its own hold works on a game folder: the copies of the game files
// within its reach, and its turn among the copies of the program.
struct FolderAccess {
    SwitchReach reach = SwitchReach::GameAsThisUserSeesIt;
    SwitchTurn turn = {};
};

// The game folder as aok.ini or the command line gives it. The program always writes it
// with its separator; the game files' names are appended to the text as it stands, so a
// hand-written "C:\Juegos\AoK" names "C:\Juegos\AoKEmpires2.exe", as it always has. None
// (the empty text) holds no game.
class GameFolder {
public:
    GameFolder() = default;
    explicit GameFolder(std::string text) : m_text(std::move(text)) {}
    // A folder as a dialog or the installer's record gives it, with or without its separator.
    static GameFolder FromDirectory(const std::string& directory);

    // As stored, and as the path box shows it.
    const std::string& Text() const { return m_text; }

    std::string ExePath() const { return m_text + "Empires2.exe"; }
    std::string MarkerPath() const { return m_text + "on.ini"; }
    std::string AddonPath() const { return m_text + "age.dll"; }

    // The virtualised copy of on.ini that the game would read instead where the folder is a
    // protected one; "" where there can be none (core/VirtualStore.h), and for a reach of the
    // game folder only.
    std::string ShadowMarker(SwitchReach reach = SwitchReach::GameAsThisUserSeesIt) const;

    // The three game files, in the order a 2.0B switch writes them, and shadowMarker unless
    // it is "". The second form finds the shadow within reach itself.
    std::vector<std::string> Files(const std::string& shadowMarker) const;
    std::vector<std::string> Files(SwitchReach reach = SwitchReach::GameAsThisUserSeesIt) const
    {
        return Files(ShadowMarker(reach));
    }

    // True when the folder holds the game's executable. None never does: it is not the
    // current folder. For a run with rights beyond the player's, only a text that ends in a
    // separator names a folder at all.
    bool HoldsGame() const;

private:
    std::string m_text;
};

// Clears the read-only bit of each game file that exists, keeping its other attributes. Each
// file is reached through the handle of its folder: the hold's when one is given (and what
// it asks of a file written through), else a handle opened here.
void ReleaseReadOnly(const GameFolder& folder, const GameFolderHold* hold = nullptr);

// What a command does first in a folder it holds (its hold has finished what a killed switch
// left): the virtualised on.ini that such a switch had set aside goes back, and the game
// files are made writable. Nothing where the hold is not held. Never throws.
void PrepareHeldFolder(const GameFolder& folder, const GameFolderHold& hold, SwitchReach reach) noexcept;

// The folder as a command that only looks opens it (the start, "Cambiar", /status): a hold
// that never waits (core/GameFolderHold.h), and PrepareHeldFolder. While another copy is
// switching nothing is finished, and a plain run still makes the game files writable. A
// process with rights beyond the player's touches nothing unless under a hold that has
// checked the path (core/SwitchLock.h). Never throws: a finishing that fails waits for the
// next command, which finishes first and names the reason.
GameFolder OpenGameFolder(const std::string& text, SwitchReach reach = SwitchReach::GameAsThisUserSeesIt);
