#include "file/ProcessRights.h"

#include "file/FileHandle.h"

#include <windows.h>

namespace
{

// Each answer when the token cannot be read: the riskier case.
bool TokenIsLocalSystem(HANDLE token)
{
    BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    if (!::GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size))
        return true;
    return ::IsWellKnownSid(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, WinLocalSystemSid) !=
           FALSE;
}

bool TokenIsElevated(HANDLE token)
{
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    if (!::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size))
        return true;
    return elevation.TokenIsElevated != 0;
}

template <class Question> bool AskToken(Question question)
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return true;
    const file::CFileHandle hold(token);
    return question(token);
}

} // namespace

bool RunsAsLocalSystem()
{
    return AskToken(&TokenIsLocalSystem);
}

bool RunsElevated()
{
    return AskToken([](HANDLE token) { return TokenIsElevated(token) || TokenIsLocalSystem(token); });
}

