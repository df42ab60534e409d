#include "file/WineStandIn.h"

#include "file/FileHandle.h"

std::vector<BYTE> WineStandInOwner()
{
    // Already loaded in every process: looked up, never loaded by name.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    if (!ntdll || !::GetProcAddress(ntdll, "wine_get_version"))
        return {};
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    const file::CFileHandle hold(token);
    std::vector<BYTE> user(sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE);
    DWORD size = 0;
    if (!::GetTokenInformation(token, TokenUser, user.data(), static_cast<DWORD>(user.size()),
                               &size))
        return {};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
    const BYTE* begin = static_cast<const BYTE*>(sid);
    return std::vector<BYTE>(begin, begin + ::GetLengthSid(sid));
}
