// Helpers.h: child processes of the unit test program that play the part of others.
#pragma once
#include <windows.h>

#include <string>

// Starts this test program again with the given arguments; the caller owns the handle.
// errorOutput, when given, becomes the child's standard error.
HANDLE StartSelf(const std::string& arguments, HANDLE errorOutput = nullptr);

// Runs a helper mode when the arguments name one; returns true if it did.
bool RunHelperMode(int argc, char** argv);
