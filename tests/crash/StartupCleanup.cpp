// StartupCleanup.cpp: opens each game folder named on its standard input, one per line, as
// the program opens its stored folder when it starts, so that whatever a switch left there
// is finished. One process for many folders: starting a program under Wine costs more than
// the clean-up itself. Prints "done" once all are open, so the caller knows none was skipped.
#include "core/GameFolder.h"

#include <cstdio>
#include <iostream>
#include <string>

int main()
{
    std::string folder;
    while (std::getline(std::cin, folder)) {
        if (!folder.empty() && folder.back() == '\r')
            folder.pop_back();
        if (!folder.empty())
            OpenGameFolder(folder);
    }
    std::puts("done");
    return 0;
}
