#include "file/SystemText.h"

#include "text/Utf8.h"

#include <cstdio>

namespace
{

// The system's words for code; "" when it has none.
std::string MessageOf(DWORD code)
{
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const std::string text = text::MessageToUtf8(std::wstring_view(buffer ? buffer : L"", length));
    ::LocalFree(buffer);
    return text;
}

} // namespace

std::string SystemText(DWORD error)
{
    const std::string text = MessageOf(error);
    return text.empty() ? "error " + std::to_string(error) : text;
}

std::string StatusText(HRESULT status)
{
    if (HRESULT_FACILITY(status) == FACILITY_WIN32)
        return SystemText(HRESULT_CODE(status));
    std::string text = MessageOf(static_cast<DWORD>(status));
    char number[16];
    std::snprintf(number, sizeof number, "0x%08lX", static_cast<unsigned long>(status));
    return text.empty() ? std::string("status ") + number : text + " (" + number + ")";
}
