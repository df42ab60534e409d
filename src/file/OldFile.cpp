#include "file/OldFile.h"

#include "file/FileHandle.h"

namespace file
{
namespace
{

// The parts of a descriptor a new file is given. The system label and the
// audit list are not among them: setting either takes rights a user saving
// a file does not have, and a file of the folder has the folder's.
constexpr SECURITY_INFORMATION kCarried =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

DWORD ReadSecurity(HANDLE file, const CReplacementCalls& calls, std::vector<BYTE>& security)
{
    // Most descriptors fit here: one call to the system instead of two.
    security.assign(1024, 0);
    DWORD size = 0;
    BOOL read = calls.Security(file, kCarried, security.data(),
                               static_cast<DWORD>(security.size()), size);
    if (!read && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER && size > security.size())
    {
        security.assign(size, 0);
        read = calls.Security(file, kCarried, security.data(), size, size);
    }
    if (read)
    {
        security.resize(::GetSecurityDescriptorLength(security.data()));
        return ERROR_SUCCESS;
    }
    security.clear();
    const DWORD error = ::GetLastError();
    // A file system that keeps no security (FAT, some shares): a new file
    // there is as open as the old one was.
    if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION)
        return ERROR_SUCCESS;
    return error;
}

DWORD ReadReparseTag(HANDLE file, const std::wstring& path, const CReplacementCalls& calls,
                     DWORD& tag)
{
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (calls.AttributeTag(file, info))
    {
        tag = info.ReparseTag;
        return ERROR_SUCCESS;
    }
    const DWORD error = ::GetLastError();
    WIN32_FIND_DATAW found;
    if (calls.FindEntry(path, found))
    {
        tag = found.dwReserved0;
        return ERROR_SUCCESS;
    }
    return error;
}

} // namespace

DWORD ReadOldFile(const std::wstring& path, const CReplacementCalls& calls, OldFile& old)
{
    old = OldFile();
    CFileHandle file(calls.OpenOldFile(path));
    if (file.get() == INVALID_HANDLE_VALUE)
    {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!calls.Information(file.get(), info))
        return ::GetLastError();
    old.exists = true;
    old.attributes = info.dwFileAttributes;
    old.created = info.ftCreationTime;
    if (old.attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    {
        const DWORD error = ReadReparseTag(file.get(), path, calls, old.reparseTag);
        if (error != ERROR_SUCCESS)
            return error;
    }
    return ReadSecurity(file.get(), calls, old.security);
}

bool IsLink(const OldFile& old)
{
    return (old.attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           IsReparseTagNameSurrogate(old.reparseTag);
}

} // namespace file
