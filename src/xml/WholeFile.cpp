/*
 * Reads files and replaces one by way of a temporary file beside it. ReplaceFileWhole clears up
 * after killed saves, lets the caller's filler write the temporary file, carries the old file's
 * properties over to it and renames it onto the target. Of the two readers, one goes through the
 * file in pieces to learn its form, the other takes it all into memory.
 */
#include "xml/WholeFile.h"

#include "xml/FileIdentity.h"
#include "xml/FileHandle.h"
#include "xml/SaveFiles.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace xml
{
namespace
{

// Removes the temporary file unless it was moved into place.
class CTempFile
{
public:
    explicit CTempFile(std::wstring path) : m_path(std::move(path)) {}
    ~CTempFile()
    {
        // The path is empty after Release, when nothing is left to remove. Attributes are reset
        // first because DeleteFileW refuses a read-only file.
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

} // namespace

DWORD ReadFileForm(const std::wstring& path, FileForm& form, size_t& size)
{
    CFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        return ::GetLastError();
    CFileFormReader reader;
    std::string piece(64 * 1024, '\0');
    size = 0;
    for (;;)
    {
        DWORD read = 0;
        if (!::ReadFile(file.get(), piece.data(), static_cast<DWORD>(piece.size()), &read, nullptr))
            return ::GetLastError();
        if (read == 0)
            break;
        reader.Feed(std::string_view(piece.data(), read));
        size += read;
    }
    // Set only after the whole file was read, so a failed read leaves the caller's form as it was.
    form = reader.Result();
    return ERROR_SUCCESS;
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes)
{
    CFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    // The limit keeps the count still to be read within ReadFile's DWORD.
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
    // The file may have shrunk since its size was taken; zero bytes that were never filled are cut
    // off.
    bytes.resize(done);
    return true;
}

namespace
{

// Creates the new, empty temporary file beside path.
CFileHandle CreateTemporaryFile(const std::wstring& tempPath, DWORD& error)
{
    // CREATE_NEW refuses a name that already exists instead of emptying that file, and the zero
    // share mode keeps others from opening the new one while it is filled.
    CFileHandle file(::CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        error = ::GetLastError();
    return file;
}

DWORD FillAndFlush(HANDLE file, const TemporaryFileFiller& fill)
{
    const DWORD error = fill(file);
    if (error != ERROR_SUCCESS)
        return error;
    // The data must reach the disk before the rename, or a power cut could leave the target's name
    // on incomplete content.
    return ::FlushFileBuffers(file) ? ERROR_SUCCESS : ::GetLastError();
}

// A replace refused with "access denied" may mean no rights, or only that
// another program holds the file: ask the file, which answers the latter
// with a sharing violation.
DWORD WhyReplaceWasDenied(const std::wstring& path)
{
    // Replacing a file needs DELETE access to it. This open shares everything and asks for nothing
    // more, so that another program's refusal to share deletion shows as a sharing violation.
    CFileHandle file(::CreateFileW(path.c_str(), DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_SHARING_VIOLATION)
        return ERROR_SHARING_VIOLATION;
    return ERROR_ACCESS_DENIED;
}

// One rename puts the complete new file in the old one's place, so that at
// every instant the name holds the old file or the new one, whole.
DWORD MoveIntoPlace(const std::wstring& path, const std::wstring& tempPath)
{
    return ::MoveFileExW(tempPath.c_str(), path.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? ERROR_SUCCESS
               : ::GetLastError();
}

bool IsPassingConflict(DWORD error)
{
    // Another process (a virus scanner, an indexer) has the file open for a
    // moment without letting it be replaced.
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

} // namespace

DWORD ReplaceFileWhole(const std::wstring& path, const TemporaryFileFiller& fill)
{
    // Comes before the attributes are read, because it may put the old file back under path.
    RecoverFromInterruptedSaves(path);
    WIN32_FILE_ATTRIBUTE_DATA old{};
    const bool exists = ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &old) != FALSE;
    if (exists && (old.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_ACCESS_DENIED;
    if (exists && (old.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
        return ERROR_FILE_READ_ONLY;

    const std::wstring tempPath = TemporaryPathFor(path);
    DWORD error = ERROR_SUCCESS;
    CFileHandle file = CreateTemporaryFile(tempPath, error);
    if (file.get() == INVALID_HANDLE_VALUE)
        return error;
    // Made only after the creation succeeded, so that a file already there under that name is not
    // deleted.
    CTempFile temp(tempPath);
    if (exists)
    {
        error = CarryFileTimesAndAttributes(old, file.get());
        if (error != ERROR_SUCCESS)
            return error;
    }
    error = FillAndFlush(file.get(), fill);
    // The handle shares nothing, so it must be closed before the steps below can open or move the
    // file by its path.
    file.reset();
    if (error != ERROR_SUCCESS)
        return error;
    if (exists)
        CarryStreamsAndDacl(path, temp.Path());
    for (int attempt = 0;; ++attempt)
    {
        error = MoveIntoPlace(path, temp.Path());
        if (error == ERROR_SUCCESS)
        {
            temp.Release();
            return ERROR_SUCCESS;
        }
        // Attempts 0 to 20 make 21 tries with 20 pauses of 50 ms, so a lasting conflict is given
        // up after about a second; other errors end the loop at once.
        if (attempt >= 20 || !IsPassingConflict(error))
            break;
        ::Sleep(50);
    }
    return error == ERROR_ACCESS_DENIED ? WhyReplaceWasDenied(path) : error;
}

} // namespace xml
