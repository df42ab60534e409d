#include "file/WholeFile.h"

#include "file/FileHandle.h"
#include "file/FileIdentity.h"
#include "file/FilePaths.h"
#include "file/OldFile.h"
#include "file/SaveFiles.h"
#include "file/SaveFolder.h"
#include "file/TemporaryFile.h"

#include <windows.h>

namespace file
{

bool ReadWholeFile(const std::wstring& path, std::string& bytes)
{
    CFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF)
        return false;
    bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size())
    {
        DWORD read = 0;
        if (!::ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                        &read, nullptr))
            return false;
        if (read == 0)
            break;
        done += read;
    }
    bytes.resize(done);
    return true;
}

namespace
{

// Fills, then flushes: the rename must never put in place a file whose bytes
// are still on their way to the disk.
DWORD FillAndFlush(HANDLE file, const TemporaryFileFiller& fill, const CReplacementCalls& calls)
{
    const DWORD error = fill(file);
    if (error != ERROR_SUCCESS)
        return error;
    return calls.Flush(file) ? ERROR_SUCCESS : ::GetLastError();
}

// A rename refused with "access denied" may mean no rights, or only that
// another program has the file open: the system replaces no open file,
// however it is shared. Opening it for deletion tells the two apart: a
// sharing violation says it is held, and so does success, since the right
// to replace it is there. Opened in the folder the save works in, as the
// rename was.
DWORD WhyReplaceWasDenied(const CSaveFolder& folder, const std::wstring& fileName)
{
    CFileHandle file;
    const DWORD error = folder.OpenFile(fileName, DELETE, file);
    if (error == ERROR_SUCCESS || error == ERROR_SHARING_VIOLATION)
        return ERROR_SHARING_VIOLATION;
    return ERROR_ACCESS_DENIED;
}

bool IsPassingConflict(DWORD error)
{
    // Another process (a virus scanner, an indexer) has the file open for a
    // moment without letting it be replaced.
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

// One rename puts the complete new file in the old one's place, so that at
// every instant the name holds the old file or the new one, whole. The
// temporary file's own handle is renamed to the bare name relative to the
// folder's handle: neither the new file nor the folder is looked up by its
// path again, however often the rename is tried.
DWORD MoveIntoPlace(const CSaveFolder& folder, const std::wstring& fileName, CTemporaryFile& temp)
{
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0;; ++attempt)
    {
        error = folder.MoveHere(temp.Handle(), fileName, true);
        if (error == ERROR_SUCCESS)
        {
            temp.Release();
            return ERROR_SUCCESS;
        }
        if (attempt >= 20 || !IsPassingConflict(error))
            break;
        ::Sleep(50);
    }
    return error == ERROR_ACCESS_DENIED ? WhyReplaceWasDenied(folder, fileName) : error;
}

// Whether path's file may be replaced, as ReadOldFile found it.
DWORD CheckReplaceable(const OldFile& old)
{
    if (!old.exists)
        return ERROR_SUCCESS;
    if (old.attributes & FILE_ATTRIBUTE_DIRECTORY)
        return ERROR_ACCESS_DENIED;
    if (old.attributes & FILE_ATTRIBUTE_READONLY)
        return ERROR_FILE_READ_ONLY;
    // A link is refused, not saved through to where it points: the new file
    // would be made in another folder, under rights and beside files this
    // program knows nothing of, by a process that may run as an
    // administrator; replacing the link by a plain file would cut the
    // settings off from where their owner keeps them.
    if (IsLink(old))
        return ERROR_STOPPED_ON_SYMLINK;
    return ERROR_SUCCESS;
}

// Gives the open temporary file what the old file was, before its text.
DWORD CarryIdentity(const std::wstring& path, const OldFile& old, const CTemporaryFile& temp,
                    const CReplacementCalls& calls)
{
    if (!old.exists)
        return ERROR_SUCCESS;
    DWORD error = CarryFileTimesAndAttributes(old, temp.Handle(), calls);
    if (error == ERROR_SUCCESS)
        error = CarryStorageForm(old, temp.Handle(), calls);
    if (error == ERROR_SUCCESS)
        CarryStreams(path, temp.Path());
    return error;
}

} // namespace

DWORD ReplaceFileWhole(const std::wstring& path, const TemporaryFileFiller& fill)
{
    return ReplaceFileWhole(path, fill, SystemCalls());
}

DWORD ReplaceFileWhole(const std::wstring& givenPath, const TemporaryFileFiller& fill,
                       const CReplacementCalls& calls)
{
    const std::wstring path = LongPathFor(givenPath);
    std::wstring folderPath, fileName;
    SplitFolder(path, folderPath, fileName);
    CSaveFolder folder(calls);
    DWORD error = folder.Open(folderPath);
    if (error != ERROR_SUCCESS)
        return error;
    RecoverFromInterruptedSaves(folder, fileName);
    OldFile old;
    error = ReadOldFile(path, calls, old);
    if (error == ERROR_SUCCESS)
        error = CheckReplaceable(old);
    if (error != ERROR_SUCCESS)
        return error;

    CTemporaryFile temp;
    error = CreateTemporaryFile(TemporaryPathFor(path), old, calls, temp);
    if (error == ERROR_SUCCESS)
        error = CarryIdentity(path, old, temp, calls);
    if (error == ERROR_SUCCESS)
        error = FillAndFlush(temp.Handle(), fill, calls);
    if (error != ERROR_SUCCESS)
        return error;
    return MoveIntoPlace(folder, fileName, temp);
}

} // namespace file
