// Prints the arguments it was given, split twice from its one command line:
// by the C runtime, as tavikcli's wmain receives them ("crt"), and by
// CommandLineToArgvW ("shell"). One argument a line, UTF-8, each line tagged.
// Built as tavikcli is (wmain, the same runtime), so its "crt" lines are what
// tavikcli would see for the same command line.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace
{

void Put(const char* tag, const wchar_t* argument, std::string& out)
{
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, argument, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(length > 0 ? length - 1 : 0, '\0');
    if (length > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, argument, -1, utf8.data(), length, nullptr, nullptr);
    out += std::string(tag) + "\t" + utf8 + "\n";
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::string out;
    for (int i = 0; i < argc; ++i)
        Put("crt", argv[i], out);
    int count = 0;
    if (wchar_t** split = ::CommandLineToArgvW(::GetCommandLineW(), &count))
    {
        for (int i = 0; i < count; ++i)
            Put("shell", split[i], out);
        ::LocalFree(split);
    }
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()),
                &written, nullptr);
    return 0;
}
