#include "file/FolderWalk.h"

#include "text/Utf8.h"

namespace
{

// level, a full path without a final separator, as the folder that holds it
// (a drive's root keeps its separator).
void ToParent(std::wstring& level)
{
    const size_t slash = level.find_last_of(L'\\');
    level.erase(slash <= 2 ? 3 : slash);
}

std::string LevelFault(const FolderLevel& level, FolderRole role, PSID wineStandIn)
{
    switch (level.failed)
    {
    case FolderLevel::Step::Open:
        return "cannot be opened (system error " + std::to_string(level.error) + ")";
    case FolderLevel::Step::Information:
        return "cannot be read (system error " + std::to_string(level.error) + ")";
    default:
        break;
    }
    if (!(level.attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "is not a folder";
    if (level.failed == FolderLevel::Step::Security)
        return "has rights that cannot be read (system error " + std::to_string(level.error) + ")";
    const PSECURITY_DESCRIPTOR sd =
        level.descriptor.empty() ? nullptr : const_cast<BYTE*>(level.descriptor.data());
    return FolderTrustFault(sd, level.attributes, role, wineStandIn);
}

// Where the walk starts, and in which role, for a path some of whose levels
// may be missing.
FolderRole StartOf(FolderWalk walk, std::wstring& level, const CFolderLevels& levels)
{
    DWORD error = ERROR_SUCCESS;
    switch (walk)
    {
    case FolderWalk::Installation:
        return FolderRole::Target;
    case FolderWalk::Planned:
    {
        FolderRole role = FolderRole::Target;
        while (level.size() > 3 && levels.Attributes(level, error) == INVALID_FILE_ATTRIBUTES)
        {
            if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
                break; // judged as it is: a level that cannot be seen fails there
            ToParent(level);
            role = FolderRole::Ancestor;
        }
        return role;
    }
    case FolderWalk::Claimable:
        break;
    }
    FolderRole role = FolderRole::Ancestor;
    for (;;)
    {
        const DWORD attributes = levels.Attributes(level, error);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return role;
        if (level.size() <= 3)
            return role;
        // A file (a language file) is judged by its folder; a missing level
        // by the one that would hold it.
        if (attributes == INVALID_FILE_ATTRIBUTES)
            role = FolderRole::Parent;
        ToParent(level);
    }
}

} // namespace

std::string FolderWalkFault(const std::wstring& full, FolderWalk walk, const CFolderLevels& levels,
                            PSID wineStandIn, std::vector<JudgedLevel>* judged)
{
    std::wstring level = full;
    FolderRole role = StartOf(walk, level, levels);
    for (;;)
    {
        if (judged)
            judged->push_back({level, role});
        const std::string fault = LevelFault(levels.Read(level), role, wineStandIn);
        if (!fault.empty())
            return "'" + text::WideToUtf8(level) + "' " + fault;
        if (level.size() <= 3)
            return std::string();
        ToParent(level);
        role = FolderRole::Ancestor;
    }
}
