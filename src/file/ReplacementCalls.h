// The system calls a replacement makes on the file it replaces, on its
// temporary file and to put that in place, in one place: the program takes
// the system's own (SystemCalls()); a test watches their order and what
// they are given, or makes one of them fail as a disk or a file system can.
#pragma once

#include <windows.h>

#include <string>

namespace file
{

class CReplacementCalls
{
public:
    virtual ~CReplacementCalls() = default;

    // CreateFileW with CREATE_NEW and no sharing, for the temporary file.
    virtual HANDLE CreateTemporary(const std::wstring& path, DWORD access,
                                   SECURITY_ATTRIBUTES* security, DWORD flagsAndAttributes) const;
    // GetFileInformationByHandle, for the old file and the new one.
    virtual BOOL Information(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) const;
    // SetFileInformationByHandle with FileBasicInfo.
    virtual BOOL SetBasicInfo(HANDLE file, FILE_BASIC_INFO& info) const;
    // FSCTL_SET_COMPRESSION with the default format.
    virtual BOOL Compress(HANDLE file) const;
    virtual BOOL Flush(HANDLE file) const;
    // MoveFileExW, replacing the file at to.
    virtual BOOL MoveIntoPlace(const std::wstring& from, const std::wstring& to) const;
};

// The system's own calls.
const CReplacementCalls& SystemCalls();

} // namespace file
