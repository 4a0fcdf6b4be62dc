// FakeView.h: the main window's part in a command, answered by the test: it records what
// the command shows and answers the folder dialog from a script.
#pragma once
#include "core/MainView.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class FakeView : public MainView {
public:
    void ShowGamePath(const std::string& text) override { pathBox = text; }
    void ShowInfo(const std::string& text) override { infos.push_back(text); }
    bool BrowseForFolder(const std::string& title, std::string& folder) override
    {
        dialogTitles.push_back(title);
        preselected.push_back(folder);
        std::optional<std::string> answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        if (answer)  // nullopt: cancelled
            folder = *answer;
        return answer.has_value();
    }

    void WaitForOtherCopy(unsigned long waitedMs) override { waits.push_back(waitedMs); }

    std::string pathBox = "Edit1";
    std::vector<std::string> infos;
    std::vector<std::string> dialogTitles;
    std::vector<std::string> preselected;
    std::deque<std::optional<std::string>> answers;  // nullopt: the user cancels
    std::vector<unsigned long> waits;
};
