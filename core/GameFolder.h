// GameFolder.h: the game's folder as the program names it: its game files, whether it holds
// the game, and how every command opens it.
#pragma once
#include "SwitchLock.h"

#include <string>
#include <vector>

// Whose view of the game a command works on: the running user's, whose virtualised copy of
// on.ini goes with a switch; or only the game folder's, for a process that runs with
// another user's rights (the administrator repeat), which leaves that copy to the player.
enum class SwitchReach { GameAsThisUserSeesIt, GameFolderOnly };

// How a command works on a game folder: the copies of the game files within its reach, and
// its turn among the copies of the program.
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
// file is reached through the handle of its folder, under lock when one is given (its held
// folder, and what it asks of a file written through), else through a handle opened here.
void ReleaseReadOnly(const GameFolder& folder, const SwitchLock* lock = nullptr);

// The folder as every command opens it before it works there (the start, "Cambiar", the
// command line, the administrator repeat): what a killed switch left beside the game files
// within reach is finished (the virtualised on.ini it had set aside included), and the game
// files are made writable. The finishing runs under the lock the access holds; without one
// it never waits, and nothing is finished while another copy is switching. A process with
// rights beyond the player's touches nothing unless under a lock that has checked the path
// (core/SwitchLock.h). Never throws: a finishing that fails waits for the next switch, which
// finishes first and names the reason.
GameFolder OpenGameFolder(const std::string& text, const FolderAccess& access = {});
