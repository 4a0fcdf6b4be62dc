// Guarded.h: the boundary between handlers and the system's frames.
#pragma once
#include "Application.h"
#include "MessageBoxes.h"

#include <exception>

// Runs a handler and shows any failure that escapes it with the error box, in the words the
// program gives it (Application::Initialize). A C++ exception must never unwind through a
// window procedure or other callback: 32-bit builds cannot unwind through the system's
// frames and the process would die.
template <typename Handler>
void RunGuarded(Handler&& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& failure) {
        ErrorBox(Application::FailureText(&failure));
    } catch (...) {
        ErrorBox(Application::FailureText(nullptr));
    }
}
