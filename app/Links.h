// Links.h: the publishing group's addresses.
#pragma once
#include "TrobelinVersion.h"

#ifndef TROBELIN_WEBSITE_ADDRESS
#define TROBELIN_WEBSITE_ADDRESS "http://www.example.org/"
#endif
#ifndef TROBELIN_FORUM_ADDRESS
#define TROBELIN_FORUM_ADDRESS "http://www.example.org/foro/"
#endif

// Reserved example host names by default, so no build sends a player to a stranger's site.
inline constexpr char kWebSiteAddress[] = TROBELIN_WEBSITE_ADDRESS;
inline constexpr char kWebSiteHost[] = TROBELIN_WEBSITE_HOST;  // shown above the buttons, made by the build
inline constexpr char kForumAddress[] = TROBELIN_FORUM_ADDRESS;

// Hands an address to the shell's "open" verb; whether a browser opens is not reported.
void OpenAddress(const char* address);
