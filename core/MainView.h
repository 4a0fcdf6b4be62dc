// MainView.h: what the commands need from the main window, so that they hold no window code.
#pragma once
#include <string>

class MainView {
public:
    // Shows the game folder text in the read-only path box.
    virtual void ShowGamePath(const std::string& text) = 0;
    // Shows a confirmation or refusal and returns once the user has closed it.
    virtual void ShowInfo(const std::string& text) = 0;
    // Runs the folder dialog with folder preselected. On confirm, sets folder to the chosen
    // path and returns true; on cancel leaves it as it is and returns false. Throws when no
    // dialog can be shown, so that a missing dialog never reads as the player's answer.
    virtual bool BrowseForFolder(const std::string& title, std::string& folder) = 0;
    // Called about every 50 ms while a switch waits for another copy of the program to
    // finish its own, with the time waited so far; a window keeps painting meanwhile.
    virtual void WaitForOtherCopy(unsigned long waitedMs) { (void)waitedMs; }

protected:
    ~MainView() = default;
};
