#include "TempFolder.h"

#include "file/WholeFile.h"
#include "text/Utf8.h"

#include <windows.h>

namespace
{
void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + L"\\" + name;
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(folder.c_str());
}
} // namespace

CTempFolder::CTempFolder(const std::string& tag)
{
    static int serial = 0;
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"tavik-" + text::Utf8ToWide(tag) + L"-" +
                          std::to_wstring(::GetCurrentProcessId()) + L"-" +
                          std::to_wstring(++serial);
    for (auto& c : folder)
        if (c == L'/')
            c = L'_';
    RemoveTree(folder);
    ::CreateDirectoryW(folder.c_str(), nullptr);
    m_path = text::WideToUtf8(folder);
}

CTempFolder::~CTempFolder()
{
    RemoveTree(text::Utf8ToWide(m_path));
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok =
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    return ok && written == bytes.size();
}

bool CTempFolder::Write(const std::string& name, const std::string& bytes) const
{
    return WriteWholeFile(text::Utf8ToWide(PathOf(name)), bytes);
}

bool CTempFolder::Read(const std::string& name, std::string& bytes) const
{
    return file::ReadWholeFile(text::Utf8ToWide(PathOf(name)), bytes);
}

bool CTempFolder::Exists(const std::string& name) const
{
    return ::GetFileAttributesW(text::Utf8ToWide(PathOf(name)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

int CTempFolder::FileCount() const
{
    int count = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW(text::Utf8ToWide(m_path + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do
    {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ++count;
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return count;
}
