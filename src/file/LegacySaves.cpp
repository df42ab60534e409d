#include "file/LegacySaves.h"

#include "file/SaveFolder.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>
#include <map>
#include <vector>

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

bool IsMissing(const CSaveFolder& folder, const std::wstring& fileName)
{
    CFileHandle file;
    return folder.OpenFile(fileName, FILE_READ_ATTRIBUTES, file) == ERROR_FILE_NOT_FOUND;
}

// Puts the backup back at fileName, not replacing: should the file have
// come back meanwhile, it stays. Only a plain file alone is moved, through
// its own handle, as the clean-up removes only such files.
bool PutBack(const CSaveFolder& folder, const std::wstring& backup, const std::wstring& fileName)
{
    CFileHandle file;
    return folder.OpenFile(backup, DELETE | FILE_READ_ATTRIBUTES, file) == ERROR_SUCCESS &&
           folder.IsPlainFileAlone(file.get()) &&
           folder.MoveHere(file.get(), fileName, false) == ERROR_SUCCESS;
}

} // namespace

void RecoverLegacySave(const CSaveFolder& folder, const std::wstring& fileName)
{
    if (!IsMissing(folder, fileName))
        return;
    std::vector<FolderEntry> entries;
    if (!folder.List(entries))
        return;
    std::map<std::wstring, LegacyPair> byId;
    for (const FolderEntry& entry : entries)
    {
        std::wstring id;
        bool backup = false;
        if ((entry.attributes & FILE_ATTRIBUTE_DIRECTORY) ||
            !ParseLegacyName(fileName, entry.name, id, backup))
            continue;
        LegacyPair& pair = byId[id];
        if (backup)
        {
            pair.backup = entry.name;
            pair.backupWritten = entry.written;
        }
        else
            pair.temporary = entry.name;
    }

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
    if (latest && PutBack(folder, latest->backup, fileName))
        folder.RemoveOwnFile(latest->temporary);
}

} // namespace file
