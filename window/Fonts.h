// Fonts.h: the blackletter face the window asks for, or our own look-alike.
#pragma once
#include <windows.h>

#include <string>

// The face to create for a face name of the layout. "Lucida Blackletter" is used where the
// system has it; elsewhere the program's embedded blackletter font is loaded (privately, once)
// and its face returned.
std::string ResolveFace(HINSTANCE instance, const std::string& face);
