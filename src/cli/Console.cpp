#include "cli/Console.h"

#include "text/Utf8.h"

#include <windows.h>

namespace cli
{
namespace
{

void Write(DWORD which, std::string_view utf8)
{
    HANDLE stream = ::GetStdHandle(which);
    if (stream == INVALID_HANDLE_VALUE || !stream)
        return;
    DWORD mode = 0;
    DWORD done = 0;
    if (::GetConsoleMode(stream, &mode))
    {
        const std::wstring wide = text::Utf8ToWide(utf8);
        ::WriteConsoleW(stream, wide.data(), static_cast<DWORD>(wide.size()), &done, nullptr);
        return;
    }
    ::WriteFile(stream, utf8.data(), static_cast<DWORD>(utf8.size()), &done, nullptr);
}

} // namespace

void Print(std::string_view utf8)
{
    Write(STD_OUTPUT_HANDLE, utf8);
}

void PrintError(std::string_view utf8)
{
    Write(STD_ERROR_HANDLE, utf8);
}

} // namespace cli
