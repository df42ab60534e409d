/*
 * Cuts and rewrites path strings without checking that a file exists. LongPathFor chains the steps
 * in the order they need: FullPathOf has the system resolve the path, then ExtendedLengthForm adds
 * the prefix. A path that cannot be resolved comes back from LongPathFor unchanged.
 */
#include "file/FilePaths.h"

#include <windows.h>

namespace file
{
namespace
{

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool IsDriveLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

} // namespace

void SplitFolder(const std::wstring& path, std::wstring& folder, std::wstring& fileName)
{
    const size_t slash = path.find_last_of(L"\\/");
    folder = slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
    fileName = slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring ExtendedLengthForm(const std::wstring& fullPath)
{
    const std::wstring& p = fullPath;
    // "\\?\..." and "\\.\...": the system's own forms, taken as they are.
    if (p.size() >= 4 && IsSeparator(p[0]) && IsSeparator(p[1]) && (p[2] == L'?' || p[2] == L'.') &&
        IsSeparator(p[3]))
        return p;
    // The extended form takes no '/' for a separator.
    std::wstring path = p;
    for (wchar_t& c : path)
    {
        if (c == L'/')
            c = L'\\';
    }
    // The separator after the colon is required: "C:a" depends on the drive's current folder, so
    // it falls through and is returned as given.
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && path[2] == L'\\')
        return L"\\\\?\\" + path;
    if (path.size() >= 3 && path[0] == L'\\' && path[1] == L'\\' && path[2] != L'\\')
        return L"\\\\?\\UNC\\" + path.substr(2);
    return p;
}

std::wstring FullPathOf(const std::wstring& path)
{
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return std::wstring();
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    // The first call counted the terminating null and this one does not: for "C:\a" size is 5 and
    // length 4. A length of size or more means the full path outgrew the buffer between the calls.
    if (length == 0 || length >= size)
        return std::wstring();
    full.resize(length);
    return full;
}

std::wstring LongPathFor(const std::wstring& path)
{
    const std::wstring full = FullPathOf(path);
    return full.empty() ? path : ExtendedLengthForm(full);
}

} // namespace file
