#include "SourceFiles.h"

#include "file/WholeFile.h"
#include "text/Utf8.h"

std::wstring HostPath(const std::string& path)
{
    std::wstring windows = text::Utf8ToWide(path);
    if (!windows.empty() && windows[0] == L'/')
        windows = L"Z:" + windows; // Wine's drive for the host's root
    for (wchar_t& c : windows)
    {
        if (c == L'/')
            c = L'\\';
    }
    return windows;
}

std::wstring SourcePath(const std::string& relative)
{
    return HostPath(std::string(TAVIK_SOURCE_DIR) + "/" + relative);
}

std::string ReadSourceFile(const std::string& relative)
{
    std::string bytes;
    return file::ReadWholeFile(SourcePath(relative), bytes) ? bytes : std::string();
}
