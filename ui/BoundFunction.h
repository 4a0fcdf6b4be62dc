// BoundFunction.h: binding a function that a system library may lack, by its name.
#pragma once
#include <windows.h>

// Sets function to the export of library (which may be null) named name; false, and null,
// where there is none. Used for what not every Windows has, or what is loaded only on use.
template <typename Function>
bool BindFunction(HMODULE library, const char* name, Function& function)
{
    function = library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
    return function != nullptr;
}
