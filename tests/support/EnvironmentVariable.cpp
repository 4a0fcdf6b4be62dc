// EnvironmentVariable.cpp: setting a variable and putting the old value back, or none.
#include "EnvironmentVariable.h"

#include <windows.h>

// The constructor keeps the variable's present value before overwriting it, and the destructor
// writes that back, so nested scopes on one name must end in reverse order.
EnvironmentVariableScope::EnvironmentVariableScope(std::string name, const std::string& value) : m_name(std::move(name))
{
    char buffer[32768];
    const DWORD length = GetEnvironmentVariableA(m_name.c_str(), buffer, sizeof buffer);
    if (length > 0 && length < sizeof buffer)
        m_previous = std::string(buffer, length);
    SetEnvironmentVariableA(m_name.c_str(), value.c_str());
}

EnvironmentVariableScope::~EnvironmentVariableScope()
{
    // A null value deletes the variable.
    SetEnvironmentVariableA(m_name.c_str(), m_previous ? m_previous->c_str() : nullptr);
}
