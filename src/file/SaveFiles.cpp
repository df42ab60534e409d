#include "file/SaveFiles.h"

#include "file/FilePaths.h"
#include "file/LegacySaves.h"
#include "file/SaveFolder.h"

#include <cwchar>
#include <vector>

namespace file
{
namespace
{

constexpr wchar_t kTag[] = L".~tavik-";
constexpr wchar_t kTemporarySuffix[] = L".tmp";
constexpr size_t kTagLength = sizeof kTag / sizeof kTag[0] - 1;
constexpr size_t kProcessDigits = 8;
constexpr size_t kStartDigits = 16;
constexpr size_t kSuffixLength = 4;

ULONGLONG FromFileTime(const FILETIME& time)
{
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// This process's creation time, as the system answers it for any process.
ULONGLONG ThisProcessStartedAt()
{
    static const ULONGLONG startedAt = []
    {
        FILETIME created{}, exited{}, kernel{}, user{};
        ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
        return FromFileTime(created);
    }();
    return startedAt;
}

// digits lower-case hex digits at text; false on anything else.
bool ParseHex(const wchar_t* text, size_t digits, ULONGLONG& value)
{
    value = 0;
    for (size_t i = 0; i < digits; ++i)
    {
        const wchar_t c = text[i];
        if (c >= L'0' && c <= L'9')
            value = value * 16 + static_cast<ULONGLONG>(c - L'0');
        else if (c >= L'a' && c <= L'f')
            value = value * 16 + static_cast<ULONGLONG>(c - L'a' + 10);
        else
            return false;
    }
    return true;
}

enum class OwnerState
{
    Running, // or not to be asked about: its files stay
    Ended,
};

// Whether the process named in a file's name still runs: a process of that
// id that was created at that time. This process saves one file at a time,
// and not while it cleans up.
OwnerState StateOf(const SaveFileOwner& owner)
{
    if (owner.process == ::GetCurrentProcessId() && owner.startedAt == ThisProcessStartedAt())
        return OwnerState::Ended;
    HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, owner.process);
    if (!process)
        return ::GetLastError() == ERROR_INVALID_PARAMETER ? OwnerState::Ended
                                                           : OwnerState::Running;
    FILETIME created{}, exited{}, kernel{}, user{};
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    const bool timed = ::GetProcessTimes(process, &created, &exited, &kernel, &user) != FALSE;
    ::CloseHandle(process);
    if (!running)
        return OwnerState::Ended;
    if (!timed)
        return OwnerState::Running;
    return FromFileTime(created) == owner.startedAt ? OwnerState::Running : OwnerState::Ended;
}

} // namespace

std::wstring TemporaryPathFor(const std::wstring& path)
{
    wchar_t tag[kProcessDigits + 1 + kStartDigits + 1];
    swprintf(tag, sizeof tag / sizeof tag[0], L"%08lx-%016llx",
             static_cast<unsigned long>(::GetCurrentProcessId()),
             static_cast<unsigned long long>(ThisProcessStartedAt()));
    return path + kTag + tag + kTemporarySuffix;
}

bool ParseTemporaryFileName(const std::wstring& fileName, const std::wstring& candidate,
                            SaveFileOwner& owner)
{
    const size_t length =
        fileName.size() + kTagLength + kProcessDigits + 1 + kStartDigits + kSuffixLength;
    if (fileName.empty() || candidate.size() != length ||
        _wcsnicmp(candidate.c_str(), fileName.c_str(), fileName.size()) != 0)
        return false;
    const wchar_t* at = candidate.c_str() + fileName.size();
    if (wcsncmp(at, kTag, kTagLength) != 0)
        return false;
    at += kTagLength;
    ULONGLONG process = 0, startedAt = 0;
    if (!ParseHex(at, kProcessDigits, process) || at[kProcessDigits] != L'-' ||
        !ParseHex(at + kProcessDigits + 1, kStartDigits, startedAt) ||
        wcscmp(at + kProcessDigits + 1 + kStartDigits, kTemporarySuffix) != 0)
        return false;
    owner.process = static_cast<DWORD>(process);
    owner.startedAt = startedAt;
    return true;
}

void RecoverFromInterruptedSaves(const CSaveFolder& folder, const std::wstring& fileName)
{
    RecoverLegacySave(folder, fileName);

    std::vector<FolderEntry> entries;
    if (!folder.List(entries))
        return;
    for (const FolderEntry& entry : entries)
    {
        SaveFileOwner owner;
        // A folder, a link or a file with a second name may carry our name
        // (anyone who may write the folder may give it); RemoveOwnFile finds
        // it through its own handle and leaves it as it is.
        if (!(entry.attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            ParseTemporaryFileName(fileName, entry.name, owner) &&
            StateOf(owner) == OwnerState::Ended)
            folder.RemoveOwnFile(entry.name);
    }
}

void RecoverFromInterruptedSaves(const std::wstring& path, const CReplacementCalls& calls)
{
    // The folder in the form the system takes at any length: a settings file
    // near the classic limit has leftovers beyond it, which are then named
    // relative to the folder's handle alone.
    std::wstring folderPath, fileName;
    SplitFolder(LongPathFor(path), folderPath, fileName);
    CSaveFolder folder(calls);
    if (folder.Open(folderPath) == ERROR_SUCCESS)
        RecoverFromInterruptedSaves(folder, fileName);
}

void RecoverFromInterruptedSaves(const std::wstring& path)
{
    RecoverFromInterruptedSaves(path, SystemCalls());
}

} // namespace file
