#include "file/FileIdentity.h"

#include "file/FileHandle.h"

#include <vector>

namespace file
{
namespace
{

void CopyStream(const std::wstring& from, const std::wstring& to)
{
    CFileHandle source(::CreateFileW(from.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (source.get() == INVALID_HANDLE_VALUE)
        return;
    CFileHandle target(::CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (target.get() == INVALID_HANDLE_VALUE)
        return;
    std::vector<char> piece(64 * 1024);
    DWORD read = 0;
    while (
        ::ReadFile(source.get(), piece.data(), static_cast<DWORD>(piece.size()), &read, nullptr) &&
        read > 0)
    {
        DWORD written = 0;
        if (!::WriteFile(target.get(), piece.data(), read, &written, nullptr) || written != read)
            return;
    }
    ::FlushFileBuffers(target.get());
}

} // namespace

DWORD CarryFileTimesAndAttributes(const OldFile& from, HANDLE to, const CReplacementCalls& calls)
{
    FILE_BASIC_INFO basic{};
    basic.CreationTime.LowPart = from.created.dwLowDateTime;
    basic.CreationTime.HighPart = static_cast<LONG>(from.created.dwHighDateTime);
    // 0 changes nothing: the old file had none of the three to carry.
    basic.FileAttributes =
        from.attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    if (calls.SetBasicInfo(to, basic))
        return ERROR_SUCCESS;
    const DWORD error = ::GetLastError();
    // A file system without creation times: the attributes alone must take.
    basic.CreationTime.QuadPart = 0;
    if (calls.SetBasicInfo(to, basic))
        return ERROR_SUCCESS;
    return basic.FileAttributes ? error : ERROR_SUCCESS;
}

DWORD CarryStorageForm(const OldFile& from, HANDLE to, const CReplacementCalls& calls)
{
    constexpr DWORD kForms = FILE_ATTRIBUTE_ENCRYPTED | FILE_ATTRIBUTE_COMPRESSED;
    if (!(from.attributes & kForms))
        return ERROR_SUCCESS;
    BY_HANDLE_FILE_INFORMATION made{};
    if (!calls.Information(to, made))
        return ::GetLastError();
    // A file system without encryption makes the file plain without a word.
    if ((from.attributes & FILE_ATTRIBUTE_ENCRYPTED) &&
        !(made.dwFileAttributes & FILE_ATTRIBUTE_ENCRYPTED))
        return ERROR_ENCRYPTION_FAILED;
    // A compressed folder gives its new files compression already.
    if ((from.attributes & FILE_ATTRIBUTE_COMPRESSED) &&
        !(made.dwFileAttributes & FILE_ATTRIBUTE_COMPRESSED) && !calls.Compress(to))
        return ::GetLastError();
    return ERROR_SUCCESS;
}

void CarryStreams(const std::wstring& from, const std::wstring& to)
{
    WIN32_FIND_STREAM_DATA stream;
    CFindHandle find(::FindFirstStreamW(from.c_str(), FindStreamInfoStandard, &stream, 0));
    if (find.get() == INVALID_HANDLE_VALUE)
        return; // none, or a file system without streams
    do
    {
        // The unnamed stream is the file's text, which the save writes itself.
        const std::wstring name = stream.cStreamName;
        if (name != L"::$DATA")
            CopyStream(from + name, to + name);
    } while (::FindNextStreamW(find.get(), &stream));
}

} // namespace file
