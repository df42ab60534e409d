#include "platform/SystemLibraries.h"

#include <string>

namespace platform
{

void RestrictDllSearchToSystemFolder()
{
    // Looked up, not imported: a program importing it does not start on a
    // Windows 7 that lacks the loader update which brought it.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefault)
        setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Where the above is missing, this at least takes the working directory
    // out of the search; the program's own folder stays, which is why
    // LoadSystemLibrary names the system folder in full there.
    ::SetDllDirectoryW(L"");
}

void GuardAgainstRedirection()
{
    // ProcessRedirectionTrustPolicy and its flags, which MinGW's headers do
    // not name yet (winnt.h: PROCESS_MITIGATION_REDIRECTION_TRUST_POLICY).
    constexpr int kRedirectionTrustPolicy = 16;
    constexpr DWORD kEnforceRedirectionTrust = 1;
    using SetPolicyFn = BOOL(WINAPI*)(int, PVOID, SIZE_T);
    const auto setPolicy = reinterpret_cast<SetPolicyFn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetProcessMitigationPolicy")));
    if (!setPolicy)
        return;
    DWORD flags = kEnforceRedirectionTrust;
    // Refused where Windows does not know the policy: nothing to turn on.
    setPolicy(kRedirectionTrustPolicy, &flags, sizeof flags);
}

HMODULE LoadSystemLibrary(const wchar_t* name)
{
    if (HMODULE module = ::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
        return module;
    // The flag is unknown without the loader update: the full path instead.
    if (::GetLastError() != ERROR_INVALID_PARAMETER)
        return nullptr;
    wchar_t folder[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    // The DLL's own imports are then searched for beside it, in the system folder.
    return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

} // namespace platform
