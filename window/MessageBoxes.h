// MessageBoxes.h: the two ways the program talks back: information and errors. The texts
// are what the player reads, as the W functions take them.
#pragma once
#include <string>

// A confirmation, refusal or the about text: plain box, one OK button, application title.
void InfoBox(const std::wstring& text);

// A failure that ended a command: stop icon, one OK button, application title.
// Focus and activation go back to where they were once the box is closed.
void ErrorBox(const std::wstring& message);

// The error box with a question below the failure, and Yes and No buttons (Sí/No on a
// Spanish system). True when the player answers Yes.
bool ErrorQuestionBox(const std::wstring& message, const std::wstring& question);

// The text the error box shows for a failure's message: a full stop is added after a
// last character whose code lies above that of ".".
std::wstring ErrorBoxText(std::wstring message);
