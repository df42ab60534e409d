#include "file/LegacySaves.h"

#include "file/FileHandle.h"
#include "file/FilePaths.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>
#include <map>

namespace file
{
namespace
{

constexpr size_t kIdDigits = 8;
constexpr size_t kSuffixLength = 4;

// The pair an interrupted save left under one id.
struct LegacyPair
{
    std::wstring backup, temporary;
    FILETIME backupWritten{};
};

// The id part of candidate when it is <fileName>.XXXXXXXX.tmp or .bak.
bool ParseLegacyName(const std::wstring& fileName, const std::wstring& candidate, std::wstring& id,
                     bool& backup)
{
    const size_t length = fileName.size() + 1 + kIdDigits + kSuffixLength;
    if (candidate.size() != length ||
        _wcsnicmp(candidate.c_str(), fileName.c_str(), fileName.size()) != 0 ||
        candidate[fileName.size()] != L'.')
        return false;
    const wchar_t* suffix = candidate.c_str() + length - kSuffixLength;
    backup = _wcsicmp(suffix, L".bak") == 0;
    if (!backup && _wcsicmp(suffix, L".tmp") != 0)
        return false;
    id = candidate.substr(fileName.size() + 1, kIdDigits);
    for (wchar_t& c : id)
    {
        if (!iswxdigit(c))
            return false;
        c = static_cast<wchar_t>(towlower(c));
    }
    return true;
}

bool IsMissing(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
           ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

} // namespace

void RecoverLegacySave(const std::wstring& path)
{
    if (!IsMissing(path))
        return;
    std::wstring folder, fileName;
    SplitFolder(path, folder, fileName);

    std::map<std::wstring, LegacyPair> byId;
    WIN32_FIND_DATAW data;
    CFindHandle find(::FindFirstFileW((path + L".*").c_str(), &data));
    if (find.get() == INVALID_HANDLE_VALUE)
        return;
    do
    {
        std::wstring id;
        bool backup = false;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            !ParseLegacyName(fileName, data.cFileName, id, backup))
            continue;
        LegacyPair& pair = byId[id];
        if (backup)
        {
            pair.backup = folder + data.cFileName;
            pair.backupWritten = data.ftLastWriteTime;
        }
        else
            pair.temporary = folder + data.cFileName;
    } while (::FindNextFileW(find.get(), &data));
    find.reset();

    // Only one save can have been killed with the file gone: the version
    // that left these put back any earlier one at its next start. Should
    // there be more, the latest old file is the one to bring back.
    const LegacyPair* latest = nullptr;
    for (const auto& entry : byId)
    {
        const LegacyPair& pair = entry.second;
        if (!pair.backup.empty() && !pair.temporary.empty() &&
            (!latest || ::CompareFileTime(&pair.backupWritten, &latest->backupWritten) > 0))
            latest = &pair;
    }
    // Not replacing: should the file have come back meanwhile, it stays.
    if (latest && ::MoveFileExW(latest->backup.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH))
    {
        ::SetFileAttributesW(latest->temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(latest->temporary.c_str());
    }
}

} // namespace file
