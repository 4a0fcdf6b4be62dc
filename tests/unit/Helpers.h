// Helpers.h: child processes of the unit test program that play the part of others.
#pragma once
#include <windows.h>

#include <string>

// Starts this test program again with the given arguments; the caller owns the handle.
// errorOutput, when given, becomes the child's standard error.
HANDLE StartSelf(const std::string& arguments, HANDLE errorOutput = nullptr);

// Another process that holds something until this object ends: "--hold" keeps a file open
// without sharing, as the running game does; "--map" keeps only a view of it;
// "--hold-switch-lock" holds the lock a switch of the folder at path takes; "--scan-300"
// watches the folder at path as a virus scanner does, holding each new or changed file open
// for reading (read sharing only) for 300 ms; "--scan-until-killed" holds the files already
// there and each new one until this object ends.
class HeldFile {
public:
    explicit HeldFile(const std::string& path, const char* mode = "--hold");
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    ~HeldFile();
    bool IsHeld() const { return m_isHeld; }
    // Ends the holder at once, as a kill would.
    void Kill();

private:
    HANDLE m_ready = nullptr;
    HANDLE m_holder = nullptr;
    bool m_isHeld = false;
};

// What the "--switch-versions-forever" child is doing, written into a shared word so that the
// test can tell where a kill landed. The failing switch is 2.0 to 2.0B with the executable
// mapped: on.ini goes in, the executable cannot, and on.ini is taken out again.
enum class SwitchStep : LONG { Starting, To20B, To20, FailingTo20B, To20A };
// Added to the step while the child is in its first round, which starts from whatever the
// folder held rather than from the round before.
inline constexpr LONG kFirstRound = 0x100;

// For a case about a run with rights beyond the player's (win32/ProcessRights.h): true where
// this process has them, and the case goes on. Under Wine, where the token grants nothing,
// the running case is started again in a child process that judges its token as Windows
// does (TROBELIN_AS_ON_WINDOWS=1), its output goes to this one's, a failure there fails the
// case here, and false is returned: the case has run, in the child.
bool IsRunWithRightsBeyondThePlayer();

// Runs a helper mode when the arguments name one; returns true if it did.
bool RunHelperMode(int argc, char** argv);
