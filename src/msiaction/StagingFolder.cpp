#include "msiaction/StagingFolder.h"

#include "file/FileHandle.h"

#include <windows.h>

namespace msiaction
{

CStagingFolder::CStagingFolder()
{
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH)
        return;
    for (unsigned attempt = 0; attempt < 100; ++attempt)
    {
        wchar_t name[32];
        ::wsprintfW(name, L"Zorvan setup %08lx",
                    static_cast<unsigned long>(::GetTickCount() ^ (::GetCurrentProcessId() << 16)) +
                        attempt);
        const std::wstring path = std::wstring(temp) + name;
        if (::CreateDirectoryW(path.c_str(), nullptr))
        {
            m_path = path;
            return;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            return;
    }
}

CStagingFolder::~CStagingFolder()
{
    if (m_path.empty())
        return;
    // Whatever the window left beside the staged files goes too: the folder
    // is ours, made for this run. Only files: nothing here makes folders.
    WIN32_FIND_DATAW found;
    const file::CFindHandle search(::FindFirstFileW((m_path + L"\\*").c_str(), &found));
    if (search.get() != INVALID_HANDLE_VALUE)
    {
        do
        {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            {
                const std::wstring file = PathOf(found.cFileName);
                ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(file.c_str());
            }
        } while (::FindNextFileW(search.get(), &found));
    }
    ::RemoveDirectoryW(m_path.c_str());
}

} // namespace msiaction
