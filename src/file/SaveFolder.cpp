#include "file/SaveFolder.h"

#include <cstddef>

namespace file
{

DWORD CSaveFolder::Open(const std::wstring& path)
{
    m_folder.reset(m_calls.OpenFolder(path));
    if (m_folder.get() == INVALID_HANDLE_VALUE)
    {
        // The answer an open of a file in a missing folder gives, and the
        // one the save's callers word as a folder gone.
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    DWORD error = ERROR_SUCCESS;
    if (!m_calls.Information(m_folder.get(), info))
        error = ::GetLastError();
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        error = ERROR_STOPPED_ON_SYMLINK;
    else if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        error = ERROR_DIRECTORY;
    if (error != ERROR_SUCCESS)
        m_folder.reset(INVALID_HANDLE_VALUE);
    return error;
}

bool CSaveFolder::List(std::vector<FolderEntry>& entries) const
{
    entries.clear();
    // DWORD-aligned, as the entries' offsets assume.
    std::vector<DWORD> buffer(16 * 1024);
    const DWORD size = static_cast<DWORD>(buffer.size() * sizeof(DWORD));
    for (bool restart = true;; restart = false)
    {
        if (!m_calls.ListFolder(m_folder.get(), restart, buffer.data(), size))
            return ::GetLastError() == ERROR_NO_MORE_FILES;
        const BYTE* at = reinterpret_cast<const BYTE*>(buffer.data());
        const BYTE* const end = at + size;
        for (;;)
        {
            const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
            if (at + offsetof(FILE_ID_BOTH_DIR_INFO, FileName) > end ||
                at + offsetof(FILE_ID_BOTH_DIR_INFO, FileName) + info->FileNameLength > end)
                return false;
            FolderEntry entry;
            entry.name.assign(info->FileName, info->FileNameLength / sizeof(wchar_t));
            entry.attributes = info->FileAttributes;
            entry.written.dwLowDateTime = info->LastWriteTime.LowPart;
            entry.written.dwHighDateTime = static_cast<DWORD>(info->LastWriteTime.HighPart);
            if (entry.name != L"." && entry.name != L"..")
                entries.push_back(std::move(entry));
            if (info->NextEntryOffset == 0)
                break;
            at += info->NextEntryOffset;
        }
    }
}

DWORD CSaveFolder::OpenFile(const std::wstring& name, DWORD access, CFileHandle& file) const
{
    file.reset(m_calls.OpenInFolder(m_folder.get(), name, access));
    return file.get() == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
}

bool CSaveFolder::IsPlainFileAlone(HANDLE file) const
{
    BY_HANDLE_FILE_INFORMATION info{};
    return m_calls.Information(file, info) &&
           !(info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) &&
           info.nNumberOfLinks == 1;
}

DWORD CSaveFolder::RemoveOwnFile(const std::wstring& name) const
{
    CFileHandle file;
    DWORD error = OpenFile(name, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, file);
    if (error != ERROR_SUCCESS)
        return error;
    if (!IsPlainFileAlone(file.get()))
        return ERROR_STOPPED_ON_SYMLINK;
    // Times of 0 are left as they are; FILE_ATTRIBUTE_NORMAL clears the rest.
    FILE_BASIC_INFO cleared{};
    cleared.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!m_calls.SetBasicInfo(file.get(), cleared) || !m_calls.Delete(file.get()))
        return ::GetLastError();
    return ERROR_SUCCESS;
}

DWORD CSaveFolder::MoveHere(HANDLE file, const std::wstring& name, bool replace) const
{
    return m_calls.MoveIntoPlace(file, m_folder.get(), name, replace) ? ERROR_SUCCESS
                                                                      : ::GetLastError();
}

} // namespace file
