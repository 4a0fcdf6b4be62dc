// WideText.h: texts as the system's W functions take them, and paths back. The program's own
// texts are Windows-1252 whatever the system's ANSI code page; paths and the system's A
// texts are in that code page; what the player reads goes to the system as UTF-16.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// One of the program's own texts (Windows-1252).
std::wstring WideFromWindows1252(std::string_view text);
// A path, or a text an A function returned, in the ANSI code page.
std::wstring WideFromAnsi(std::string_view text);
// An absolute path in the ANSI code page for the W file functions; past MAX_PATH with the
// prefix that lifts the limit ("\\?\", "\\?\UNC\").
std::wstring WideFilePath(std::string_view fullPath);

// Stands for a character that has no exact form in the ANSI code page: a control character,
// which no file name and no option holds.
inline constexpr char kNoAnsiForm = '\x01';

// The text in the ANSI code page, each character it has no exact form for (none near it: a
// best fit can turn a fullwidth letter into another path) written as kNoAnsiForm.
std::string AnsiFromWideMarked(std::wstring_view text);
// The same, or nothing when any character has no exact form.
std::optional<std::string> AnsiFromWide(std::wstring_view text);

// The text in another code page (a console's), for reading only: a character the code page
// lacks becomes its nearest form or "?".
std::string BytesInCodePage(std::wstring_view text, UINT codePage);
