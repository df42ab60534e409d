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

DWORD ReadSecurity(HANDLE file, std::vector<BYTE>& security)
{
    // Most descriptors fit here: one call to the system instead of two.
    security.assign(1024, 0);
    DWORD size = 0;
    BOOL read = ::GetKernelObjectSecurity(file, kCarried, security.data(),
                                          static_cast<DWORD>(security.size()), &size);
    if (!read && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER && size > security.size())
    {
        security.assign(size, 0);
        read = ::GetKernelObjectSecurity(file, kCarried, security.data(), size, &size);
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

DWORD ReadReparseTag(HANDLE file, const WIN32_FIND_DATAW* found, DWORD& tag)
{
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &info, sizeof info))
    {
        tag = info.ReparseTag;
        return ERROR_SUCCESS;
    }
    if (found)
    {
        tag = found->dwReserved0;
        return ERROR_SUCCESS;
    }
    return ::GetLastError();
}

} // namespace

DWORD ReadOldFile(const std::wstring& path, const CReplacementCalls& calls, OldFile& old)
{
    old = OldFile();
    // READ_CONTROL and the attributes: no access another program's sharing
    // can refuse. The link itself, not its target; a folder opens too, to be
    // refused by its attributes.
    CFileHandle file(::CreateFileW(path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING,
                                   FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                                   nullptr));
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
        WIN32_FIND_DATAW data;
        CFindHandle find(::FindFirstFileW(path.c_str(), &data));
        const DWORD error = ReadReparseTag(
            file.get(), find.get() == INVALID_HANDLE_VALUE ? nullptr : &data, old.reparseTag);
        if (error != ERROR_SUCCESS)
            return error;
    }
    return ReadSecurity(file.get(), old.security);
}

bool IsLink(const OldFile& old)
{
    return (old.attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           IsReparseTagNameSurrogate(old.reparseTag);
}

} // namespace file
