// ModuleResource.h: the bytes of a resource inside a loaded module.
#pragma once
#include <windows.h>

#include <optional>
#include <string_view>

// RT_RCDATA, spelled so that it needs no wide-character headers.
inline const char* const kRawDataType = MAKEINTRESOURCEA(10);

// Finds and loads a resource of the module; nothing when it is missing. The bytes stay
// mapped with the module: there is nothing to free.
std::optional<std::string_view> FindResourceBytes(HMODULE module, const char* name, const char* type);
