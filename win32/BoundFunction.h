// BoundFunction.h: binding a function that a system library may lack, by its name.
#pragma once
#include "SystemLibrary.h"

#include <windows.h>

#include <utility>

// Sets function to the export of library (which may be null) named name; false, and null,
// where there is none. Used for what not every Windows has, or what is loaded only on use.
template <typename Function>
bool BindFunction(HMODULE library, const char* name, Function& function)
{
    function = library ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
    return function != nullptr;
}

inline bool BindFunctions(HMODULE) { return true; }

// BindFunction for each name and function that follow library; false unless all are there.
template <typename Function, typename... Rest>
bool BindFunctions(HMODULE library, const char* name, Function& function, Rest&&... rest)
{
    return BindFunction(library, name, function) && BindFunctions(library, std::forward<Rest>(rest)...);
}

// The same from advapi32, which the program loads only where it needs it: its registry and
// token functions serve rare paths, and the start stays lighter without them.
template <typename... NamesAndFunctions>
bool BindAdvapi32Functions(NamesAndFunctions&&... namesAndFunctions)
{
    return BindFunctions(LoadSystemLibrary("advapi32.dll"), std::forward<NamesAndFunctions>(namesAndFunctions)...);
}
