// ModuleResource.cpp: the find, load, size and lock sequence, in one place.
#include "ModuleResource.h"

std::optional<std::string_view> FindResourceBytes(HMODULE module, const char* name, const char* type)
{
    const HRSRC resource = FindResourceA(module, name, type);
    const HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return std::nullopt;
    return std::string_view(static_cast<const char*>(bytes), SizeofResource(module, resource));
}
