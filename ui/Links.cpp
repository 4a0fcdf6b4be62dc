// Links.cpp: opening the group's addresses.
#include "Links.h"

#include "Application.h"
#include "ShellLibrary.h"

// Cuts out what lies between "//" and the next of / : ? or #. "//a:80/b" starts at 2, ends at 3
// and gives "a"; without "//" it starts at 0.
std::string HostOf(const std::string& address)
{
    const size_t scheme = address.find("//");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 2;
    const size_t end = address.find_first_of("/:?#", start);
    return address.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Does nothing where the shell function is missing.
void OpenAddress(const char* address)
{
    const ShellLibrary& shell = ShellLibrary::Get();
    if (shell.CanOpenAddresses())
        shell.Execute(Application::MainWindow(), "open", address, nullptr, nullptr, SW_SHOW);
}
