#include "file/ReplacementCalls.h"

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

BOOL CReplacementCalls::MoveIntoPlace(const std::wstring& from, const std::wstring& to) const
{
    return ::MoveFileExW(from.c_str(), to.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

const CReplacementCalls& SystemCalls()
{
    static const CReplacementCalls calls;
    return calls;
}

} // namespace file
