#include "xml/DtdRefusal.h"

namespace xml
{
namespace
{

bool NamesTheDtd(HRESULT code)
{
    return code == static_cast<HRESULT>(0xC00CE584) || // DTD is prohibited (MSXML 6)
           code == static_cast<HRESULT>(0xC00CEE4E);   // DTD is prohibited (the new parser)
}

bool IsInvalidAtTopLevel(HRESULT code)
{
    // MSXML 3 refuses a prohibited DTD as anything else out of place there.
    return code == static_cast<HRESULT>(0xC00CE556) || (code & 0xFFFF) == 0xE52D;
}

} // namespace

bool DeclaresDoctype(const std::wstring& path)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::string head(64 * 1024, '\0');
    DWORD read = 0;
    const BOOL ok = ::ReadFile(file, head.data(), static_cast<DWORD>(head.size()), &read, nullptr);
    ::CloseHandle(file);
    if (!ok)
        return false;
    head.resize(read);
    const std::string narrow = "<!DOCTYPE";
    std::string little, big;
    for (char c : narrow)
    {
        little += {c, '\0'};
        big += {'\0', c};
    }
    return head.find(narrow) != std::string::npos || head.find(little) != std::string::npos ||
           head.find(big) != std::string::npos;
}

bool IsDtdRefusal(HRESULT code, const std::wstring& path)
{
    if (NamesTheDtd(code))
        return true;
    return IsInvalidAtTopLevel(code) && DeclaresDoctype(path);
}

} // namespace xml
