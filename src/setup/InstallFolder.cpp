#include "setup/InstallFolder.h"

#include "file/FilePaths.h"
#include "text/Utf8.h"

#include <windows.h>

std::string InstallationFolder(const std::string& given)
{
    std::wstring full = file::FullPathOf(given.empty() ? L"." : text::Utf8ToWide(given));
    if (full.empty())
        return given;
    if (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/'))
        full.pop_back();
    return text::WideToUtf8(full);
}
