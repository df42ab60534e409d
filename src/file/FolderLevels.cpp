/*
 * Reads a path level's attributes and, for a folder, its owner and DACL into a FolderLevel. Read
 * opens the level once and takes everything through that handle, stopping at the first step that
 * fails and noting that step and its code. SystemFolderLevels hands out one shared instance, which
 * holds no state.
 */
#include "file/FolderLevels.h"

#include "file/FileHandle.h"

#include <aclapi.h>

#include <memory>

namespace
{

struct LocalFreeDeleter
{
    void operator()(void* p) const { ::LocalFree(p); }
};

} // namespace

DWORD CFolderLevels::Attributes(const std::wstring& level, DWORD& error) const
{
    const DWORD attributes = ::GetFileAttributesW(level.c_str());
    error = attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_SUCCESS;
    return attributes;
}

FolderLevel CFolderLevels::Read(const std::wstring& level) const
{
    FolderLevel read;
    // Backup semantics are needed to open a folder at all; without the reparse point flag a
    // junction's target would be read instead of the junction.
    const file::CFileHandle folder(::CreateFileW(
        level.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (folder.get() == INVALID_HANDLE_VALUE)
    {
        read.failed = FolderLevel::Step::Open;
        read.error = ::GetLastError();
        return read;
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (!::GetFileInformationByHandle(folder.get(), &information))
    {
        read.failed = FolderLevel::Step::Information;
        read.error = ::GetLastError();
        return read;
    }
    read.attributes = information.dwFileAttributes;
    // failed stays None here, so a caller tells a file by its attributes, not by an error.
    if (!(read.attributes & FILE_ATTRIBUTE_DIRECTORY))
        return read;
    PSECURITY_DESCRIPTOR sd = nullptr;
    const DWORD error = ::GetSecurityInfo(folder.get(), SE_FILE_OBJECT,
                                          OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                          nullptr, nullptr, nullptr, nullptr, &sd);
    if (error != ERROR_SUCCESS)
    {
        read.failed = FolderLevel::Step::Security;
        read.error = error;
        return read;
    }
    const std::unique_ptr<void, LocalFreeDeleter> hold(sd);
    // The system answers one block, self-relative, which copies as bytes;
    // should it ever answer pointers instead, they are gathered first.
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    // When the control bits cannot be read, the block is taken as self-relative and copied below.
    if (::GetSecurityDescriptorControl(sd, &control, &revision) && !(control & SE_SELF_RELATIVE))
    {
        // The call without a buffer is expected to fail and only sets size; the second one fills
        // the descriptor.
        DWORD size = 0;
        ::MakeSelfRelativeSD(sd, nullptr, &size);
        read.descriptor.assign(size, 0);
        if (!::MakeSelfRelativeSD(sd, read.descriptor.data(), &size))
        {
            read.failed = FolderLevel::Step::Security;
            read.error = ::GetLastError();
            read.descriptor.clear();
        }
        return read;
    }
    const BYTE* bytes = static_cast<const BYTE*>(sd);
    // Copied out because hold frees the system's block on return.
    read.descriptor.assign(bytes, bytes + ::GetSecurityDescriptorLength(sd));
    return read;
}

const CFolderLevels& SystemFolderLevels()
{
    static const CFolderLevels levels;
    return levels;
}
