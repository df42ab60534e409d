#include "file/FolderTrust.h"

#include "file/FilePaths.h"
#include "file/FolderWalk.h"
#include "file/WineStandIn.h"
#include "text/Utf8.h"

#include <sddl.h>

#include <memory>
#include <vector>

namespace
{

// NT SERVICE\TrustedInstaller, the owner of the system's own folders.
bool IsTrustedInstaller(PSID sid)
{
    // S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464: the
    // service SID of TrustedInstaller, the same on every Windows.
    static const DWORD kSubAuthorities[] = {80u,         956008885u,  3418522649u,
                                            1831038044u, 1853292631u, 2271478464u};
    if (!::IsValidSid(sid))
        return false;
    const SID_IDENTIFIER_AUTHORITY* authority = ::GetSidIdentifierAuthority(sid);
    const SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    if (memcmp(authority, &nt, sizeof nt) != 0 || *::GetSidSubAuthorityCount(sid) != 6)
        return false;
    for (DWORD i = 0; i < 6; ++i)
        if (*::GetSidSubAuthority(sid, i) != kSubAuthorities[i])
            return false;
    return true;
}

// The accounts that may own and change an installation folder; under Wine
// also the one account it names for every file.
bool IsAdministrative(PSID sid, PSID wineStandIn)
{
    return (wineStandIn && ::EqualSid(sid, wineStandIn)) ||
           ::IsWellKnownSid(sid, WinLocalSystemSid) ||
           ::IsWellKnownSid(sid, WinBuiltinAdministratorsSid) || IsTrustedInstaller(sid);
}

struct LocalFree
{
    void operator()(void* p) const { ::LocalFree(p); }
};

std::string SidText(PSID sid)
{
    LPWSTR text = nullptr;
    if (!::ConvertSidToStringSidW(sid, &text))
        return "an account that cannot be named";
    const std::unique_ptr<wchar_t, LocalFree> hold(text);
    return text::WideToUtf8(text);
}

std::string Hex(DWORD value)
{
    char buffer[16];
    wsprintfA(buffer, "0x%lx", static_cast<unsigned long>(value));
    return buffer;
}

// One entry as SDDL writes it, enough to find it in the folder's rights.
std::string EntryText(const ACE_HEADER& header, ACCESS_MASK mask, PSID sid)
{
    std::string flags;
    if (header.AceFlags & OBJECT_INHERIT_ACE)
        flags += "OI";
    if (header.AceFlags & CONTAINER_INHERIT_ACE)
        flags += "CI";
    if (header.AceFlags & NO_PROPAGATE_INHERIT_ACE)
        flags += "NP";
    if (header.AceFlags & INHERIT_ONLY_ACE)
        flags += "IO";
    if (header.AceFlags & INHERITED_ACE)
        flags += "ID";
    return "(A;" + flags + ";" + Hex(mask) + ";;;" + SidText(sid) + ")";
}

// What in mask lets its holder change the folder or what is made in it,
// with the generic rights counted as files map them.
constexpr ACCESS_MASK kTargetRights = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_WRITE_EA |
                                      FILE_DELETE_CHILD | FILE_WRITE_ATTRIBUTES | DELETE |
                                      WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL |
                                      MAXIMUM_ALLOWED;
// What lets its holder replace or re-permission an existing child.
constexpr ACCESS_MASK kAncestorRights =
    FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_ALL | MAXIMUM_ALLOWED;

// What lets its holder make a child first, or replace one.
constexpr ACCESS_MASK kParentRights = kAncestorRights | FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY |
                                      GENERIC_WRITE;

// Whether an entry of the folder's DACL counts for role: an inherit-only
// entry does not apply to the folder itself, so not to an ancestor, whose
// children are there already and keep their rights. It passes to what is
// made in the folder later: the target's files, and the missing levels a
// parent will hold (made by whoever makes them, with what they inherit), so
// there it counts; except for the creator, who is judged by the right to
// create at all.
bool Counts(const ACE_HEADER& header, PSID sid, FolderRole role)
{
    if (!(header.AceFlags & INHERIT_ONLY_ACE))
        return true;
    if (role == FolderRole::Ancestor)
        return false;
    return !::IsWellKnownSid(sid, WinCreatorOwnerSid) && !::IsWellKnownSid(sid, WinCreatorGroupSid);
}

} // namespace

std::string FolderTrustFault(PSECURITY_DESCRIPTOR sd, DWORD attributes, FolderRole role,
                             PSID wineStandIn)
{
    // A junction or link would send what is done in it somewhere else.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return "is a junction or link (a reparse point), not a folder of its own";
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (!sd || !::IsValidSecurityDescriptor(sd) ||
        !::GetSecurityDescriptorOwner(sd, &owner, &defaulted))
        return "has no security descriptor that can be read";
    // The owner may always change the rights, whatever the DACL says.
    if (!owner)
        return "has no owner";
    if (!IsAdministrative(owner, wineStandIn))
        return "is owned by " + SidText(owner) +
               ", not by SYSTEM, Administrators or TrustedInstaller";
    BOOL present = FALSE;
    PACL dacl = nullptr;
    if (!::GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted))
        return "has rights that cannot be read";
    if (!present || !dacl)
        return "has no access list: everyone may change it";
    const ACCESS_MASK rights = role == FolderRole::Target   ? kTargetRights
                               : role == FolderRole::Parent ? kParentRights
                                                            : kAncestorRights;
    for (DWORD i = 0; i < dacl->AceCount; ++i)
    {
        void* ace = nullptr;
        if (!::GetAce(dacl, i, &ace))
            return "has rights that cannot be read";
        const ACE_HEADER& header = *static_cast<const ACE_HEADER*>(ace);
        // Denials only take rights away.
        if (header.AceType == ACCESS_DENIED_ACE_TYPE ||
            header.AceType == ACCESS_DENIED_OBJECT_ACE_TYPE ||
            header.AceType == ACCESS_DENIED_CALLBACK_ACE_TYPE ||
            header.AceType == ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE)
            continue;
        if (header.AceType != ACCESS_ALLOWED_ACE_TYPE)
            return "has an access entry of a kind this check does not judge (type " +
                   std::to_string(header.AceType) + ")";
        const auto& allowed = *static_cast<const ACCESS_ALLOWED_ACE*>(ace);
        PSID sid = const_cast<DWORD*>(&allowed.SidStart);
        if (IsAdministrative(sid, wineStandIn) || !Counts(header, sid, role) ||
            !(allowed.Mask & rights))
            continue;
        return "has the entry " + EntryText(header, allowed.Mask, sid) +
               ", which lets others than SYSTEM, Administrators and TrustedInstaller change it";
    }
    return std::string();
}

std::string InstallationDriveFault(const std::wstring& folder)
{
    const std::string quoted = "'" + text::WideToUtf8(folder) + "'";
    const bool driveAbsolute =
        folder.size() >= 3 && folder[1] == L':' && (folder[2] == L'\\' || folder[2] == L'/') &&
        ((folder[0] >= L'A' && folder[0] <= L'Z') || (folder[0] >= L'a' && folder[0] <= L'z'));
    if (!driveAbsolute)
        return quoted + " is not a full path on a drive of this machine";
    const std::wstring root = {folder[0], L':', L'\\'};
    switch (::GetDriveTypeW(root.c_str()))
    {
    case DRIVE_FIXED:
        return std::string();
    // A share's rights are its server's.
    case DRIVE_REMOTE:
        return quoted + " is on a network drive";
    // A medium that leaves the machine can come back changed by anyone who
    // is an administrator elsewhere, or written where rights are not kept.
    case DRIVE_REMOVABLE:
        return quoted + " is on a removable drive, which can be taken out and changed elsewhere";
    case DRIVE_CDROM:
        return quoted + " is on a CD or DVD drive, whose disc can be changed";
    case DRIVE_NO_ROOT_DIR:
        return quoted + " is on a drive that is not there";
    default:
        return quoted + " is on a drive that is not a fixed drive of this machine";
    }
}

namespace
{

// folder as a full path whose levels can be judged, without a final
// separator (a drive's root keeps its own); else why not.
std::string FullLocalPath(const std::wstring& folder, std::wstring& full)
{
    const std::string driveFault = InstallationDriveFault(folder);
    if (!driveFault.empty())
        return driveFault;
    // "..", "." and doubled separators resolved as the system will, so that
    // the levels judged are the ones the path reaches.
    full = file::FullPathOf(folder);
    if (full.empty())
        return "'" + text::WideToUtf8(folder) + "' is not a path this check can follow";
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/'))
        full.pop_back();
    return std::string();
}

// folder's walk through levels, with Wine's stand-in where it runs there.
std::string WalkFault(const std::wstring& folder, FolderWalk walk, const CFolderLevels& levels)
{
    std::wstring full;
    const std::string fault = FullLocalPath(folder, full);
    if (!fault.empty())
        return fault;
    std::vector<BYTE> standIn = WineStandInOwner();
    return FolderWalkFault(full, walk, levels, standIn.empty() ? nullptr : standIn.data());
}

} // namespace

std::string InstallationFolderFault(const std::wstring& folder)
{
    return InstallationFolderFault(folder, SystemFolderLevels());
}

std::string InstallationFolderFault(const std::wstring& folder, const CFolderLevels& levels)
{
    return WalkFault(folder, FolderWalk::Installation, levels);
}

std::string PlannedFolderFault(const std::wstring& folder)
{
    return WalkFault(folder, FolderWalk::Planned, SystemFolderLevels());
}

std::string ClaimablePathFault(const std::wstring& path)
{
    return WalkFault(path, FolderWalk::Claimable, SystemFolderLevels());
}
