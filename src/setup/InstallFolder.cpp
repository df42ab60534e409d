#include "setup/InstallFolder.h"

#include "text/Utf8.h"

#include <windows.h>

std::string InstallationFolder(const std::string& given)
{
    const std::wstring path = given.empty() ? L"." : text::Utf8ToWide(given);
    std::wstring full(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD n =
            ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return given;
        if (n < full.size())
        {
            full.resize(n);
            break;
        }
        full.resize(n);
    }
    if (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/'))
        full.pop_back();
    return text::WideToUtf8(full);
}
