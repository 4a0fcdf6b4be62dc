// AsciiCase.h: text compared with its ASCII letters in either case, as the program's own
// names (options, versions) are matched. No system call, so the parsers that use it run
// anywhere, the host's fuzzing build included.
#pragma once
#include <algorithm>
#include <string_view>

inline char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool IsSameIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}
