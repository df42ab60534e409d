#include "xml/FileIdentity.h"

#include "xml/FileHandle.h"

#include <vector>

namespace xml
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
}

// The named streams (a download's Zone.Identifier, a tool's notes); the
// unnamed one is the file's text, which the save writes itself.
void CarryStreams(const std::wstring& from, const std::wstring& to)
{
    WIN32_FIND_STREAM_DATA stream;
    CFindHandle find(::FindFirstStreamW(from.c_str(), FindStreamInfoStandard, &stream, 0));
    if (find.get() == INVALID_HANDLE_VALUE)
        return; // none, or a file system without streams
    do
    {
        const std::wstring name = stream.cStreamName;
        if (name != L"::$DATA")
            CopyStream(from + name, to + name);
    } while (::FindNextStreamW(find.get(), &stream));
}

// Set whole as read, protection flag included: a file that had its own
// rights keeps them, one that inherited its folder's keeps inheriting.
void CarryDacl(const std::wstring& from, const std::wstring& to)
{
    // Most descriptors fit here: one call to the system instead of two.
    std::vector<BYTE> descriptor(1024);
    DWORD size = 0;
    BOOL read = ::GetFileSecurityW(from.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(),
                                   static_cast<DWORD>(descriptor.size()), &size);
    if (!read && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER && size > descriptor.size())
    {
        descriptor.resize(size);
        read = ::GetFileSecurityW(from.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size,
                                  &size);
    }
    if (read)
        ::SetFileSecurityW(to.c_str(), DACL_SECURITY_INFORMATION, descriptor.data());
}

} // namespace

DWORD CarryFileTimesAndAttributes(const WIN32_FILE_ATTRIBUTE_DATA& from, HANDLE to)
{
    FILE_BASIC_INFO basic{};
    basic.CreationTime.LowPart = from.ftCreationTime.dwLowDateTime;
    basic.CreationTime.HighPart = static_cast<LONG>(from.ftCreationTime.dwHighDateTime);
    // 0 changes nothing: the old file had none of the three to carry.
    basic.FileAttributes = from.dwFileAttributes &
                           (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    if (::SetFileInformationByHandle(to, FileBasicInfo, &basic, sizeof basic))
        return ERROR_SUCCESS;
    const DWORD error = ::GetLastError();
    // A file system without creation times: the attributes alone must take.
    basic.CreationTime.QuadPart = 0;
    if (::SetFileInformationByHandle(to, FileBasicInfo, &basic, sizeof basic))
        return ERROR_SUCCESS;
    return basic.FileAttributes ? error : ERROR_SUCCESS;
}

void CarryStreamsAndDacl(const std::wstring& from, const std::wstring& to)
{
    CarryStreams(from, to);
    CarryDacl(from, to);
}

} // namespace xml
