#include "xml/WholeFile.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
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

} // namespace

bool ReadFileForm(const std::wstring& path, FileForm& form, size_t& size)
{
    CFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        return false;
    CFileFormReader reader;
    std::string piece(64 * 1024, '\0');
    size = 0;
    for (;;)
    {
        DWORD read = 0;
        if (!::ReadFile(file.get(), piece.data(), static_cast<DWORD>(piece.size()), &read, nullptr))
            return false;
        if (read == 0)
            break;
        reader.Feed(std::string_view(piece.data(), read));
        size += read;
    }
    form = reader.Result();
    return true;
}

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

namespace
{

constexpr wchar_t kTempSuffix[] = L".tmp";
constexpr size_t kTempTagLength = 8; // hex digits between the two dots

// True for a name of the form <name>.XXXXXXXX.tmp made for path's file.
bool IsTemporaryNameFor(const std::wstring& fileName, const std::wstring& candidate)
{
    const size_t length = fileName.size() + 1 + kTempTagLength + 4;
    if (candidate.size() != length || candidate.compare(0, fileName.size(), fileName) != 0 ||
        candidate[fileName.size()] != L'.' || candidate.compare(length - 4, 4, kTempSuffix) != 0)
        return false;
    for (size_t i = fileName.size() + 1; i < length - 4; ++i)
    {
        if (!iswxdigit(candidate[i]))
            return false;
    }
    return true;
}

// Creates a new, empty temporary file beside path; its name lands in tempPath.
CFileHandle CreateTemporaryFile(const std::wstring& path, std::wstring& tempPath, DWORD& error)
{
    // Distinct per process and per attempt; CREATE_NEW settles any collision.
    static unsigned counter = 0;
    unsigned seed = ::GetCurrentProcessId() * 2654435761u ^ ::GetTickCount();
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        wchar_t tag[kTempTagLength + 1];
        swprintf(tag, kTempTagLength + 1, L"%08x", seed + ++counter * 40503u);
        tempPath = path + L"." + tag + kTempSuffix;
        CFileHandle file(::CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.get() != INVALID_HANDLE_VALUE)
            return file;
        error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    tempPath.clear();
    return CFileHandle(INVALID_HANDLE_VALUE);
}

DWORD WriteAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return ::GetLastError();
        if (written == 0)
            return ERROR_WRITE_FAULT;
        bytes.remove_prefix(written);
    }
    return ::FlushFileBuffers(file) ? ERROR_SUCCESS : ::GetLastError();
}

// A replace refused with "access denied" may mean no rights, or only that
// another program holds the file: ask the file, which answers the latter
// with a sharing violation.
DWORD WhyReplaceWasDenied(const std::wstring& path)
{
    CFileHandle file(::CreateFileW(path.c_str(), DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_SHARING_VIOLATION)
        return ERROR_SHARING_VIOLATION;
    return ERROR_ACCESS_DENIED;
}

} // namespace

void RemoveStaleTemporaryFiles(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
    const std::wstring fileName = slash == std::wstring::npos ? path : path.substr(slash + 1);
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((path + L".*" + kTempSuffix).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do
    {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            IsTemporaryNameFor(fileName, data.cFileName))
            ::DeleteFileW((folder + data.cFileName).c_str());
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
}

DWORD ReplaceFileWhole(const std::wstring& path, std::string_view bytes)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_ACCESS_DENIED;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return ERROR_FILE_READ_ONLY;

    RemoveStaleTemporaryFiles(path);
    DWORD error = ERROR_SUCCESS;
    std::wstring tempPath;
    CFileHandle file = CreateTemporaryFile(path, tempPath, error);
    if (file.get() == INVALID_HANDLE_VALUE)
        return error;
    CTempFile temp(tempPath);
    error = WriteAll(file.get(), bytes);
    file.reset();
    if (error != ERROR_SUCCESS)
        return error;
    if (attributes != INVALID_FILE_ATTRIBUTES)
    {
        const DWORD kept =
            attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
        if (kept && !::SetFileAttributesW(temp.Path().c_str(), kept))
            return ::GetLastError();
    }
    for (int attempt = 0;; ++attempt)
    {
        if (::MoveFileExW(temp.Path().c_str(), path.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        {
            temp.Release();
            return ERROR_SUCCESS;
        }
        error = ::GetLastError();
        if (attempt >= 20 || !IsPassingConflict(error))
            return error == ERROR_ACCESS_DENIED ? WhyReplaceWasDenied(path) : error;
        ::Sleep(50);
    }
}

} // namespace xml
