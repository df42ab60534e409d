#include "xml/SaveFiles.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>
#include <vector>

namespace xml
{
namespace
{

constexpr wchar_t kTemporarySuffix[] = L".tmp";
constexpr wchar_t kBackupSuffix[] = L".bak";
constexpr size_t kTagLength = 8; // hex digits between the two dots
constexpr size_t kSuffixLength = 4;

std::wstring PathWithTag(const std::wstring& path, const wchar_t* suffix)
{
    wchar_t tag[kTagLength + 1];
    swprintf(tag, kTagLength + 1, L"%08lx", static_cast<unsigned long>(::GetCurrentProcessId()));
    return path + L"." + tag + suffix;
}

struct SaveFile
{
    std::wstring path;
    DWORD owner;      // the id of the process that made it
    bool backup;      // else a temporary file
    FILETIME created; // when it was made
    FILETIME written;
};

// The process id in candidate when it is <fileName>.XXXXXXXX.tmp or .bak.
bool ParseSaveFileName(const std::wstring& fileName, const std::wstring& candidate, DWORD& owner,
                       bool& backup)
{
    const size_t length = fileName.size() + 1 + kTagLength + kSuffixLength;
    if (candidate.size() != length ||
        _wcsnicmp(candidate.c_str(), fileName.c_str(), fileName.size()) ||
        candidate[fileName.size()] != L'.')
        return false;
    const wchar_t* suffix = candidate.c_str() + length - kSuffixLength;
    backup = _wcsicmp(suffix, kBackupSuffix) == 0;
    if (!backup && _wcsicmp(suffix, kTemporarySuffix) != 0)
        return false;
    owner = 0;
    for (size_t i = fileName.size() + 1; i < length - kSuffixLength; ++i)
    {
        if (!iswxdigit(candidate[i]))
            return false;
        const wchar_t c = static_cast<wchar_t>(towlower(candidate[i]));
        owner = owner * 16 + static_cast<DWORD>(c <= L'9' ? c - L'0' : c - L'a' + 10);
    }
    return true;
}

std::vector<SaveFile> FindSaveFiles(const std::wstring& path)
{
    std::vector<SaveFile> found;
    const size_t slash = path.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
    const std::wstring fileName = slash == std::wstring::npos ? path : path.substr(slash + 1);
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((path + L".*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return found;
    do
    {
        DWORD owner = 0;
        bool backup = false;
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            ParseSaveFileName(fileName, data.cFileName, owner, backup))
            found.push_back({folder + data.cFileName, owner, backup, data.ftCreationTime,
                             data.ftLastWriteTime});
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return found;
}

// Whether the process that made file is still running: a process of that id
// that started before the file was made (an id is reused once its process
// has ended). One this program may not ask about is taken to be running.
bool IsOwnedByRunningSave(const SaveFile& file)
{
    if (file.owner == ::GetCurrentProcessId())
        return false; // this process saves one file at a time, and not now
    HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, file.owner);
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    FILETIME started{}, exited{}, kernel{}, user{};
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    const bool timed = ::GetProcessTimes(process, &started, &exited, &kernel, &user) != FALSE;
    ::CloseHandle(process);
    return running && (!timed || ::CompareFileTime(&started, &file.created) <= 0);
}

void Remove(const std::wstring& path)
{
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(path.c_str());
}

} // namespace

std::wstring TemporaryPathFor(const std::wstring& path)
{
    return PathWithTag(path, kTemporarySuffix);
}

std::wstring BackupPathFor(const std::wstring& path)
{
    return PathWithTag(path, kBackupSuffix);
}

void RecoverFromInterruptedSaves(const std::wstring& path)
{
    std::vector<SaveFile> stale;
    for (SaveFile& file : FindSaveFiles(path))
    {
        if (!IsOwnedByRunningSave(file))
            stale.push_back(std::move(file));
    }
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
        ::GetLastError() == ERROR_FILE_NOT_FOUND)
    {
        // The newest backup is the file as it was before the last save began.
        const SaveFile* newest = nullptr;
        for (const SaveFile& file : stale)
        {
            if (file.backup && (!newest || ::CompareFileTime(&file.written, &newest->written) > 0))
                newest = &file;
        }
        if (newest && !::MoveFileExW(newest->path.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH))
            return; // the backups stay: they hold the only copy
    }
    for (const SaveFile& file : stale)
        Remove(file.path);
}

} // namespace xml
