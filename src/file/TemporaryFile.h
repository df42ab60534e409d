// The temporary file a replacement fills beside the file it replaces.
#pragma once

#include "file/FileHandle.h"
#include "file/OldFile.h"
#include "file/ReplacementCalls.h"

#include <windows.h>

#include <string>

namespace file
{

// Owns the temporary file: removes it, whatever ends the save early, unless
// it was moved into place. It is removed through its own handle, which its
// sharing cannot refuse and whose right to delete was granted when it was
// made, whatever rights it was made with; never by its path, which someone
// who may write the folder could have pointed elsewhere meanwhile. Should
// the system refuse even that, the file is left for the next start's
// clean-up (SaveFiles.h), as a kill would leave it.
class CTemporaryFile
{
public:
    CTemporaryFile() = default;
    CTemporaryFile(std::wstring path, CFileHandle file);
    ~CTemporaryFile();
    CTemporaryFile(CTemporaryFile&& other) noexcept = default;
    CTemporaryFile& operator=(CTemporaryFile&& other) noexcept;

    bool IsOpen() const { return m_file && m_file.get() != INVALID_HANDLE_VALUE; }
    HANDLE Handle() const { return m_file.get(); }
    const std::wstring& Path() const { return m_path; }
    // The file is in place (renamed through this handle): nothing to remove.
    void Release();

private:
    void Remove();

    std::wstring m_path;
    CFileHandle m_file;
};

// Makes the new, empty file at tempPath with old's security from the start:
// no instant in which the folder's rights, not the old file's, apply to it.
// Where the system lets no one but the old file's owner be its owner (an
// owner this process may not give), the new file is this process's, with
// the old DACL, protected or inheriting as it was; any other refusal, a
// protected DACL the system will not set among them, ends the save with the
// system's cause. An encrypted old file gives an encrypted new one.
// ERROR_SUCCESS with temp open, or the system's code.
DWORD CreateTemporaryFile(const std::wstring& tempPath, const OldFile& old,
                          const CReplacementCalls& calls, CTemporaryFile& temp);

} // namespace file
