// What the tests ask of Wine, which they run under: whether it is Wine, and
// the folder of the host that every user may change.
#pragma once

#include <windows.h>

// True under Wine: its ntdll.dll, loaded in every process, names itself.
inline bool IsWine()
{
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// The host's /tmp, which every user may write and delete in: Wine shows it
// as a folder whose rights give Everyone that (0x1301ff).
inline constexpr wchar_t kOpenHostFolder[] = L"Z:\\tmp";

// True where kOpenHostFolder stands for a folder others may change: under
// Wine, with the host's /tmp in view. On Windows real ACLs decide instead.
inline bool OpenHostFolderAtHand()
{
    return IsWine() && ::GetFileAttributesW(kOpenHostFolder) != INVALID_FILE_ATTRIBUTES;
}
