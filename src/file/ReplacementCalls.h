// The system calls a replacement makes on the file it replaces, on its
// temporary file, on the folder both are in and on the leftovers of earlier
// saves there, in one place: the program takes the system's own
// (SystemCalls()); a test watches their order and what they are given, or
// makes one of them fail as a disk or a file system can.
//
// Of the calls that reach into the folder, only OpenFolder takes a path.
// Every later look-up, removal and move there names a bare file name
// relative to the folder's handle, or works through a file's own handle: a
// junction or link put at the folder's path meanwhile, by a user who may
// change that folder while the program runs as an administrator, redirects
// none of them.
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
    // CreateFileW on the file a save replaces, itself: a link there is
    // opened, not followed (FILE_FLAG_OPEN_REPARSE_POINT), and a folder opens
    // too (FILE_FLAG_BACKUP_SEMANTICS). READ_CONTROL and
    // FILE_READ_ATTRIBUTES only, sharing everything: no access another
    // program's sharing can refuse.
    virtual HANDLE OpenOldFile(const std::wstring& path) const;
    // GetKernelObjectSecurity: the parts of the open file's descriptor, self-
    // relative, into buffer of size bytes; needed receives the size they take.
    virtual BOOL Security(HANDLE file, SECURITY_INFORMATION parts, PSECURITY_DESCRIPTOR buffer,
                          DWORD size, DWORD& needed) const;
    // GetFileInformationByHandleEx with FileAttributeTagInfo: the open file's
    // reparse tag.
    virtual BOOL AttributeTag(HANDLE file, FILE_ATTRIBUTE_TAG_INFO& info) const;
    // FindFirstFileW on path, its search closed again: the entry as its
    // folder lists it, a reparse point's tag in dwReserved0. Where the file
    // system answers no tag through the handle.
    virtual BOOL FindEntry(const std::wstring& path, WIN32_FIND_DATAW& data) const;
    // GetFileInformationByHandle, for the folder, the old file, the new one
    // and each leftover.
    virtual BOOL Information(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) const;
    // SetFileInformationByHandle with FileBasicInfo: the new file's times and
    // attributes, a leftover's attributes cleared.
    virtual BOOL SetBasicInfo(HANDLE file, FILE_BASIC_INFO& info) const;
    // FSCTL_SET_COMPRESSION with the default format.
    virtual BOOL Compress(HANDLE file) const;
    virtual BOOL Flush(HANDLE file) const;

    // CreateFileW on the folder at path itself, not where a link there points
    // (FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT), to list it
    // and to look names up in it.
    virtual HANDLE OpenFolder(const std::wstring& path) const;
    // GetFileInformationByHandleEx with FileIdBothDirectoryRestartInfo
    // (restart) or FileIdBothDirectoryInfo: the folder's next entries.
    virtual BOOL ListFolder(HANDLE folder, bool restart, void* buffer, DWORD size) const;
    // NtCreateFile of the bare name relative to folder (NativeCalls.h): the
    // entry itself, a link not followed, a folder not opened.
    virtual HANDLE OpenInFolder(HANDLE folder, const std::wstring& name, DWORD access) const;
    // SetFileInformationByHandle with FileDispositionInfo: the open file is
    // removed as its last handle closes.
    virtual BOOL Delete(HANDLE file) const;
    // NtSetInformationFile with FileRenameInformation (NativeCalls.h): the
    // open file given the bare name in folder, replacing a file of that name
    // when replace is set.
    virtual BOOL MoveIntoPlace(HANDLE file, HANDLE folder, const std::wstring& name,
                               bool replace) const;
};

// The system's own calls.
const CReplacementCalls& SystemCalls();

} // namespace file
