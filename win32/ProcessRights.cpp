// ProcessRights.cpp: the token, Wine, and the one rule that joins them.
#include "ProcessRights.h"

#include "BoundFunction.h"
#include "Handles.h"

#include <windows.h>

#include <cstring>

namespace {

// advapi32's token functions, loaded where they are needed.
struct TokenFunctions {
    decltype(&::OpenProcessToken) OpenProcessToken = nullptr;
    decltype(&::GetTokenInformation) GetTokenInformation = nullptr;
    decltype(&::AllocateAndInitializeSid) AllocateAndInitializeSid = nullptr;
    decltype(&::CheckTokenMembership) CheckTokenMembership = nullptr;
    decltype(&::FreeSid) FreeSid = nullptr;
};

bool LoadTokenFunctions(TokenFunctions& functions)
{
    return BindAdvapi32Functions("OpenProcessToken", functions.OpenProcessToken, "GetTokenInformation",
                                 functions.GetTokenInformation, "AllocateAndInitializeSid",
                                 functions.AllocateAndInitializeSid, "CheckTokenMembership",
                                 functions.CheckTokenMembership, "FreeSid", functions.FreeSid);
}

bool IsAdministratorsMember(const TokenFunctions& functions)
{
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!functions.AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS,
                                            0, 0, 0, 0, 0, 0, &administrators))
        return false;
    BOOL isMember = FALSE;
    const BOOL isChecked = functions.CheckTokenMembership(nullptr, administrators, &isMember);
    functions.FreeSid(administrators);
    return isChecked && isMember;
}

bool IsTokenJudgedAsOnWindows()
{
    char value[4] = {};
    const DWORD length = GetEnvironmentVariableA("TROBELIN_AS_ON_WINDOWS", value, sizeof value);
    return length == 1 && value[0] == '1';
}

}  // namespace

bool IsRunningAsAdministrator()
{
    TokenFunctions functions;
    if (!LoadTokenFunctions(functions))
        return false;
    HANDLE opened = nullptr;
    if (!functions.OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened))
        return false;
    const KernelObject token(opened);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    // Windows XP knows no elevation and refuses the class; there the group decides.
    const bool isKnown = functions.GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size);
    return isKnown ? elevation.TokenIsElevated != 0 : IsAdministratorsMember(functions);
}

bool IsRunningUnderWine()
{
    // ntdll is in every process; no Windows has this export.
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool HasRightsBeyondThePlayer()
{
    // Asked before every step that opens a game folder: the token does not change. Wine is
    // asked first: the token's functions load advapi32, which a start under Wine then skips.
    static const bool hasRights =
        (!IsRunningUnderWine() || IsTokenJudgedAsOnWindows()) && IsRunningAsAdministrator();
    return hasRights;
}
