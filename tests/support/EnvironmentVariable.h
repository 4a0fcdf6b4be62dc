// EnvironmentVariable.h: an environment variable of the test process, set for one test and
// put back afterwards. Programs the test starts inherit it.
#pragma once
#include <optional>
#include <string>

class EnvironmentVariableScope {
public:
    EnvironmentVariableScope(std::string name, const std::string& value);
    EnvironmentVariableScope(const EnvironmentVariableScope&) = delete;
    EnvironmentVariableScope& operator=(const EnvironmentVariableScope&) = delete;
    ~EnvironmentVariableScope();

private:
    std::string m_name;
    std::optional<std::string> m_previous;  // none: it was not set
};
