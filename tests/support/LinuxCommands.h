// LinuxCommands.h: what a test under Wine does on the Linux side: the states Wine cannot make
// through Windows (a Unix symbolic link, a mount), made by Linux's own programs.
#pragma once
#include <string>

// Wine starts Linux programs through CreateProcess too, but gives no exit code for them:
// the caller checks the effect. Returns once the command has run, or after 30 s.
void RunLinux(std::string commandLine);
// The Linux path of a Windows path, from Wine's own kernel32; empty outside Wine.
std::string LinuxPathOf(const std::string& path);
// Makes link a Unix symbolic link to target (which need not exist), with Linux's ln; false
// where either has no Linux path. The caller checks the link's effect, as for RunLinux.
bool MakeUnixSymbolicLink(const std::string& link, const std::string& target);
