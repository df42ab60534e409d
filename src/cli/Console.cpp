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
        // A bare line feed only moves down where the console's automatic
        // return is off (DISABLE_NEWLINE_AUTO_RETURN, which some terminals
        // set): the shell's prompt would then start beside the last message.
        std::wstring wide;
        for (wchar_t c : text::Utf8ToWide(utf8))
        {
            if (c == L'\n' && (wide.empty() || wide.back() != L'\r'))
                wide += L'\r';
            wide += c;
        }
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

int PrintReport(const RunReport& report)
{
    for (const ReportLine& line : report.lines)
        (line.kind == ReportLine::Error ? PrintError : Print)(line.text + "\n");
    return report.exitCode;
}

} // namespace cli
