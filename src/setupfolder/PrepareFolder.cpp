#include "setupfolder/PrepareFolder.h"

#include "file/FolderLevels.h"
#include "file/FolderTrust.h"
#include "file/SystemText.h"
#include "setupfolder/FolderForm.h"
#include "text/Utf8.h"

#include <windows.h>
#include <sddl.h>

#include <vector>

namespace setupfolder
{

const wchar_t kInstallFolderSddl[] =
    L"O:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";

namespace
{

// A descriptor made from SDDL, freed with its owner.
class CLocalDescriptor
{
public:
    explicit CLocalDescriptor(const wchar_t* sddl)
    {
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &m_sd,
                                                                    nullptr))
            m_sd = nullptr;
    }
    ~CLocalDescriptor()
    {
        if (m_sd)
            ::LocalFree(m_sd);
    }
    CLocalDescriptor(const CLocalDescriptor&) = delete;
    CLocalDescriptor& operator=(const CLocalDescriptor&) = delete;
    PSECURITY_DESCRIPTOR Get() const { return m_sd; }

private:
    PSECURITY_DESCRIPTOR m_sd = nullptr;
};


std::string Quoted(const std::wstring& path)
{
    return "'" + text::WideToUtf8(path) + "'";
}

// The folders of path that do not exist yet, the outermost first; stops at
// the first one that exists in any form (a file there fails the creation).
std::vector<std::wstring> MissingLevels(const std::wstring& folder)
{
    std::vector<std::wstring> missing;
    std::wstring level = folder;
    while (level.size() > 3 && ::GetFileAttributesW(level.c_str()) == INVALID_FILE_ATTRIBUTES &&
           ::GetLastError() != ERROR_ACCESS_DENIED)
    {
        missing.insert(missing.begin(), level);
        level.erase(level.rfind(L'\\'));
    }
    return missing;
}

// Removes the folders this call made, the innermost first; they are empty
// and nobody else can have put anything in them.
void TakeBack(const std::vector<std::wstring>& made)
{
    for (auto level = made.rbegin(); level != made.rend(); ++level)
        ::RemoveDirectoryW(level->c_str());
}

FolderResult Create(const std::wstring& folder, const CFolderLevels& levels)
{
    const CLocalDescriptor sd(kInstallFolderSddl);
    if (!sd.Get())
        return {FolderOutcome::Failed,
                "the rights of a new folder could not be made: " + SystemText(::GetLastError())};
    SECURITY_ATTRIBUTES attributes{sizeof attributes, sd.Get(), FALSE};
    std::vector<std::wstring> made;
    for (const std::wstring& level : MissingLevels(folder))
    {
        if (!::CreateDirectoryW(level.c_str(), &attributes))
        {
            const DWORD error = ::GetLastError();
            TakeBack(made);
            // Someone else's folder appeared meanwhile: it is theirs, not ours.
            if (error == ERROR_ALREADY_EXISTS)
                return {FolderOutcome::Refused,
                        Quoted(level) + " appeared while the setup made it: it is not the setup's"};
            return {FolderOutcome::Failed,
                    Quoted(level) + " could not be made: " + SystemText(error)};
        }
        made.push_back(level);
    }
    const std::string fault = InstallationFolderFault(folder, levels);
    if (!fault.empty())
    {
        TakeBack(made);
        return {FolderOutcome::Refused, fault};
    }
    return {FolderOutcome::Created,
            "made " + Quoted(folder) + ", which only administrators can change"};
}

// Every judgement PrepareInstallFolder makes before it makes anything:
// Refused with why, Accepted, or Created for a folder still to be made.
FolderResult JudgeBeforeMaking(const std::wstring& folder, bool earlierInstallation,
                               const CFolderLevels& levels)
{
    std::string fault = FolderFormFault(folder);
    if (!fault.empty())
        return {FolderOutcome::Refused, fault};
    // Refused before anything is made there.
    fault = InstallationDriveFault(folder);
    if (!fault.empty())
        return {FolderOutcome::Refused,
                fault + ": the installation folder must be on a fixed drive of this machine"};

    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
    {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return {FolderOutcome::Created, std::string()};
        return {FolderOutcome::Refused, Quoted(folder) + " cannot be read: " + SystemText(error)};
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {FolderOutcome::Refused, Quoted(folder) + " is a file, not a folder"};
    if (!earlierInstallation)
        return {FolderOutcome::Refused,
                Quoted(folder) + " exists and is not an earlier installation: the setup installs "
                                 "only into a new folder or over itself; choose another folder"};
    fault = InstallationFolderFault(folder, levels);
    if (!fault.empty())
        return {FolderOutcome::Refused, fault};
    return {FolderOutcome::Accepted,
            Quoted(folder) + " is an earlier installation that only administrators can change"};
}

} // namespace

FolderResult PrepareInstallFolder(const std::wstring& folder, bool earlierInstallation)
{
    return PrepareInstallFolder(folder, earlierInstallation, SystemFolderLevels());
}

FolderResult PrepareInstallFolder(const std::wstring& folder, bool earlierInstallation,
                                  const CFolderLevels& levels)
{
    FolderResult judged = JudgeBeforeMaking(folder, earlierInstallation, levels);
    if (judged.outcome != FolderOutcome::Created)
        return judged;
    return Create(folder, levels);
}

FolderResult PlanInstallFolder(const std::wstring& folder, bool earlierInstallation)
{
    FolderResult judged = JudgeBeforeMaking(folder, earlierInstallation, SystemFolderLevels());
    if (judged.outcome != FolderOutcome::Created)
        return judged;
    if (std::string fault = PlannedFolderFault(folder); !fault.empty())
        return {FolderOutcome::Refused, fault};
    return {FolderOutcome::Created, Quoted(folder) + " is to be made"};
}

} // namespace setupfolder
