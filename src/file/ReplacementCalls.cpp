#include "file/ReplacementCalls.h"

#include "file/FileHandle.h"
#include "file/NativeCalls.h"

#include <winioctl.h>

namespace file
{

HANDLE CReplacementCalls::CreateTemporary(const std::wstring& path, DWORD access,
                                          SECURITY_ATTRIBUTES* security,
                                          DWORD flagsAndAttributes) const
{
    return ::CreateFileW(path.c_str(), access, 0, security, CREATE_NEW, flagsAndAttributes,
                         nullptr);
}

HANDLE CReplacementCalls::OpenOldFile(const std::wstring& path) const
{
    return ::CreateFileW(path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                         nullptr);
}

BOOL CReplacementCalls::Security(HANDLE file, SECURITY_INFORMATION parts,
                                 PSECURITY_DESCRIPTOR buffer, DWORD size, DWORD& needed) const
{
    return ::GetKernelObjectSecurity(file, parts, buffer, size, &needed);
}

BOOL CReplacementCalls::AttributeTag(HANDLE file, FILE_ATTRIBUTE_TAG_INFO& info) const
{
    return ::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &info, sizeof info);
}

BOOL CReplacementCalls::FindEntry(const std::wstring& path, WIN32_FIND_DATAW& data) const
{
    const CFindHandle find(::FindFirstFileW(path.c_str(), &data));
    return find.get() != INVALID_HANDLE_VALUE;
}

BOOL CReplacementCalls::Information(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) const
{
    return ::GetFileInformationByHandle(file, &info);
}

BOOL CReplacementCalls::SetBasicInfo(HANDLE file, FILE_BASIC_INFO& info) const
{
    return ::SetFileInformationByHandle(file, FileBasicInfo, &info, sizeof info);
}

BOOL CReplacementCalls::Compress(HANDLE file) const
{
    USHORT format = COMPRESSION_FORMAT_DEFAULT;
    DWORD returned = 0;
    return ::DeviceIoControl(file, FSCTL_SET_COMPRESSION, &format, sizeof format, nullptr, 0,
                             &returned, nullptr);
}

BOOL CReplacementCalls::Flush(HANDLE file) const
{
    return ::FlushFileBuffers(file);
}

HANDLE CReplacementCalls::OpenFolder(const std::wstring& path) const
{
    // Listing and looking up names; sharing everything, so that no one's
    // work in the folder fails while the program holds it.
    return ::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                         nullptr);
}

BOOL CReplacementCalls::ListFolder(HANDLE folder, bool restart, void* buffer, DWORD size) const
{
    return ::GetFileInformationByHandleEx(
        folder, restart ? FileIdBothDirectoryRestartInfo : FileIdBothDirectoryInfo, buffer, size);
}

HANDLE CReplacementCalls::OpenInFolder(HANDLE folder, const std::wstring& name,
                                       DWORD access) const
{
    HANDLE file = INVALID_HANDLE_VALUE;
    const DWORD error = file::OpenInFolder(folder, name, access, file);
    if (error != ERROR_SUCCESS)
        ::SetLastError(error);
    return file;
}

BOOL CReplacementCalls::Delete(HANDLE file) const
{
    FILE_DISPOSITION_INFO remove{TRUE};
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof remove);
}

BOOL CReplacementCalls::MoveIntoPlace(HANDLE file, HANDLE folder, const std::wstring& name,
                                      bool replace) const
{
    const DWORD error = RenameIntoFolder(file, folder, name, replace);
    ::SetLastError(error);
    return error == ERROR_SUCCESS;
}

const CReplacementCalls& SystemCalls()
{
    static const CReplacementCalls calls;
    return calls;
}

} // namespace file
