#include "setupfolder/FolderForm.h"

#include "text/Utf8.h"

#include <string_view>

namespace setupfolder
{
namespace
{

bool IsDriveLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// Why Windows would not keep name as written, or "".
std::string NameFault(std::wstring_view name)
{
    if (name.empty())
        return "has an empty name in it (two backslashes)";
    if (name == L"." || name == L"..")
        return "names a folder by '.' or '..': give the folder itself";
    if (name.back() == L'.' || name.back() == L' ')
        return "has a name ending in a dot or a blank, which Windows takes off: '" +
               text::WideToUtf8(name) + "'";
    for (wchar_t c : name)
        if (c < 32 || std::wstring_view(L"<>:\"|?*/").find(c) != std::wstring_view::npos)
            return "has a character that no folder name can hold: '" + text::WideToUtf8(name) +
                   "'";
    return std::string();
}

std::string FormFault(const std::wstring& folder)
{
    if (folder.size() >= 2 && (folder[0] == L'\\' || folder[0] == L'/') &&
        (folder[1] == L'\\' || folder[1] == L'/'))
        return "is a network or device path: the installation folder must be on a local drive";
    // "C:" too: the NSIS setup gives a root without its backslash.
    const bool drive = folder.size() >= 2 && IsDriveLetter(folder[0]) && folder[1] == L':';
    if (drive && (folder.size() == 2 || folder == folder.substr(0, 2) + L"\\"))
        return "is a drive's root: its rights are not the setup's to use; choose a folder in it";
    if (!drive || folder.size() < 3 || folder[2] != L'\\')
        return "is not a full path on a drive, such as C:\\Program Files\\Zorvan";
    std::wstring_view rest(folder);
    rest.remove_prefix(3);
    for (;;)
    {
        const size_t end = rest.find(L'\\');
        const std::string fault = NameFault(rest.substr(0, end));
        if (!fault.empty())
            return fault;
        if (end == std::wstring_view::npos)
            return std::string();
        rest.remove_prefix(end + 1);
    }
}

} // namespace

std::string FolderFormFault(const std::wstring& folder)
{
    const std::string fault = FormFault(folder);
    return fault.empty() ? fault : "'" + text::WideToUtf8(folder) + "' " + fault;
}

} // namespace setupfolder
