#include "xml/WholeFile.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <type_traits>

namespace xml
{
namespace
{

struct HandleCloser
{
    void operator()(HANDLE h) const
    {
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    }
};
using CFileHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// Removes the temporary file unless it was moved into place.
class CTempFile
{
public:
    explicit CTempFile(std::wstring path) : m_path(std::move(path)) {}
    ~CTempFile()
    {
        if (!m_path.empty())
        {
            ::SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileW(m_path.c_str());
        }
    }
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;
    const std::wstring& Path() const { return m_path; }
    void Release() { m_path.clear(); }

private:
    std::wstring m_path;
};

bool IsPassingConflict(DWORD error)
{
    // Another process (a virus scanner, an indexer) has the file open for a moment.
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

bool WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return ::FlushFileBuffers(file) != FALSE;
}

} // namespace

bool ReadWholeFile(const std::wstring& path, std::string& bytes)
{
    CFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF)
        return false;
    bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size())
    {
        DWORD read = 0;
        if (!::ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                        &read, nullptr))
            return false;
        if (read == 0)
            break;
        done += read;
    }
    bytes.resize(done);
    return true;
}

bool ReplaceFileWhole(const std::wstring& path, std::string_view bytes)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;

    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash + 1);
    wchar_t tempName[MAX_PATH + 16];
    if (!::GetTempFileNameW(folder.c_str(), L"tvk", 0, tempName))
        return false;
    CTempFile temp(tempName);
    {
        CFileHandle file(::CreateFileW(temp.Path().c_str(), GENERIC_WRITE, 0, nullptr,
                                       TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.get() == INVALID_HANDLE_VALUE || !WriteAll(file.get(), bytes))
            return false;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES)
    {
        const DWORD kept =
            attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
        if (kept && !::SetFileAttributesW(temp.Path().c_str(), kept))
            return false;
    }
    for (int attempt = 0;; ++attempt)
    {
        if (::MoveFileExW(temp.Path().c_str(), path.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        {
            temp.Release();
            return true;
        }
        if (attempt >= 20 || !IsPassingConflict(::GetLastError()))
            return false;
        ::Sleep(50);
    }
}

} // namespace xml
