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

void CarryCreationTime(const std::wstring& from, const std::wstring& to)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(from.c_str(), GetFileExInfoStandard, &data))
        return;
    CFileHandle target(::CreateFileW(to.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    if (target.get() != INVALID_HANDLE_VALUE)
        ::SetFileTime(target.get(), &data.ftCreationTime, nullptr, nullptr);
}

// Set whole as read, protection flag included: a file that had its own
// rights keeps them, one that inherited its folder's keeps inheriting.
void CarryDacl(const std::wstring& from, const std::wstring& to)
{
    DWORD size = 0;
    ::GetFileSecurityW(from.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    if (size == 0)
        return;
    std::vector<BYTE> descriptor(size);
    if (::GetFileSecurityW(from.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size, &size))
        ::SetFileSecurityW(to.c_str(), DACL_SECURITY_INFORMATION, descriptor.data());
}

} // namespace

DWORD CarryFileIdentity(const std::wstring& from, const std::wstring& to)
{
    const DWORD attributes = ::GetFileAttributesW(from.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return ::GetLastError();
    // The DACL last: it may take from this process the right to write the rest.
    CarryStreams(from, to);
    CarryCreationTime(from, to);
    const DWORD kept =
        attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    if (kept && !::SetFileAttributesW(to.c_str(), kept))
        return ::GetLastError();
    CarryDacl(from, to);
    return ERROR_SUCCESS;
}

} // namespace xml
