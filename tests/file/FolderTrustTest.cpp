// The folder-trust rule over descriptors written in SDDL, as Windows keeps
// them on real folders; the walk over a real path under Wine, whose answers
// say what its synthesised security looks like.
#include "file/FolderTrust.h"
#include "file/WineStandIn.h"
#include "text/Utf8.h"
#include "../common/TempFolder.h"

#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// TrustedInstaller's service SID, spelled out: SDDL has no alias for it.
#define TI "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"

struct TrustCase
{
    const char* name;
    const wchar_t* sddl;
    DWORD attributes;
    FolderRole role;
    const char* fault;                 // a part of the expected answer; "" to pass
    const char* wineStandIn = nullptr; // the account Wine names for every file, if any
};

#define USER "S-1-5-21-1-2-3-1001"

// What a locked installation folder is given, and what Windows' own folders
// carry, pass; a user's ownership, a user's right to write, append, delete
// a child, change rights or take ownership, a null DACL and a reparse point
// fail, each in the role where it matters.
const TrustCase kTrustCases[] = {
    {"LockedInstallFolder", L"O:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, ""},
    {"OwnedBySystem", L"O:SYD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", FILE_ATTRIBUTE_DIRECTORY,
     FolderRole::Target, ""},
    {"ProgramFilesAsAncestor",
     L"O:" TI "D:PAI(A;;FA;;;" TI ")(A;CIIO;GA;;;" TI ")(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)"
     L"(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)"
     L"(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;AC)(A;OICIIO;GXGR;;;AC)",
     FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY, FolderRole::Ancestor, ""},
    // A drive's root lets everyone make folders in it: that endangers no
    // folder already there. This is the system drive's, from Windows' setup.
    {"DriveRootAsAncestor",
     L"O:" TI "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)(A;;LC;;;AU)"
     L"(A;OICIIO;SDGXGWGR;;;AU)(A;OICIIO;GA;;;CO)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Ancestor, ""},
    // The same root as the folder itself: users could add files to it.
    {"DriveRootAsTarget",
     L"O:" TI "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)(A;;LC;;;AU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, "(A;;0x4;;;S-1-5-11)"},
    // The root of a volume as Windows formats it, in Microsoft's documented
    // defaults: users may read, and make folders in it that are theirs.
    {"NewVolumeRootAsAncestor",
     L"O:BAD:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICIIO;GA;;;CO)(A;OICI;0x1200a9;;;BU)"
     L"(A;CI;0x4;;;BU)(A;CIIO;0x2;;;BU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Ancestor, ""},
    {"NewVolumeRootAsTarget",
     L"O:BAD:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICIIO;GA;;;CO)(A;OICI;0x1200a9;;;BU)"
     L"(A;CI;0x4;;;BU)(A;CIIO;0x2;;;BU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, "(A;CI;0x4;;;S-1-5-32-545)"},
    // Above a folder a package presets that does not exist yet: whoever
    // may make it there first, owns it. Program Files lets nobody else.
    {"NewVolumeRootAsParent",
     L"O:BAD:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICIIO;GA;;;CO)(A;OICI;0x1200a9;;;BU)"
     L"(A;CI;0x4;;;BU)(A;CIIO;0x2;;;BU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Parent, "(A;CI;0x4;;;S-1-5-32-545)"},
    {"ProgramFilesAsParent",
     L"O:" TI "D:PAI(A;;FA;;;" TI ")(A;CIIO;GA;;;" TI ")(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)"
     L"(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)"
     L"(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;AC)(A;OICIIO;GXGR;;;AC)",
     FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY, FolderRole::Parent, ""},
    // Under Program Files without a lock: only inherited read, and the
    // creator's right, which needs a right to create first.
    {"InheritedFromProgramFiles",
     L"O:BAD:AI(A;ID;0x1301bf;;;SY)(A;OICIIOID;GA;;;SY)(A;ID;0x1200a9;;;BU)"
     L"(A;OICIIOID;GXGR;;;BU)(A;OICIIOID;GA;;;CO)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, ""},
    {"OwnedByUser", L"O:" USER "D:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, "owned by " USER},
    {"AncestorOwnedByUser", L"O:" USER "D:PAI(A;OICI;FA;;;SY)", FILE_ATTRIBUTE_DIRECTORY,
     FolderRole::Ancestor, "owned by " USER},
    // An administrator's own account is no administrator: under UAC its
    // unelevated processes, which run whatever the user starts, carry it too.
    {"OwnedByAnAdministratorsAccount",
     L"O:" USER "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;" USER ")(A;OICI;0x1200a9;;;WD)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, "owned by " USER},
    {"AnAdministratorsAccountMayWrite",
     L"O:BAD:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;" USER ")", FILE_ATTRIBUTE_DIRECTORY,
     FolderRole::Target, "(A;OICI;0x1f01ff;;;" USER ")"},
    {"AncestorOwnedByAnAdministratorsAccount",
     L"O:" USER "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;" USER ")",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Ancestor, "owned by " USER},
    // Wine names its one account as every file's owner and in the entries it
    // makes from the Unix mode bits: that account passes only as Wine's
    // stand-in, and only for itself.
    {"WinesAccountAsItsStandIn",
     L"O:" USER "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;" USER ")(A;OICI;0x1200a9;;;WD)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, "", USER},
    {"AnotherOwnerThanWinesStandIn", L"O:S-1-5-21-1-2-3-1002D:(A;OICI;FA;;;SY)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, "owned by S-1-5-21-1-2-3-1002", USER},
    // Unix's /tmp (mode 1777) as Wine shows it.
    {"OthersWriteBesideWinesStandIn",
     L"O:" USER "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;" USER ")(A;OICI;0x1301ff;;;WD)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Ancestor, "(A;OICI;0x1301ff;;;S-1-1-0)", USER},
    {"UsersMayModify", L"O:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;BU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, "(A;OICI;0x1301bf;;;S-1-5-32-545)"},
    {"UsersMayAppend", L"O:BAD:PAI(A;OICI;FA;;;BA)(A;;0x4;;;BU)", FILE_ATTRIBUTE_DIRECTORY,
     FolderRole::Target, "(A;;0x4;;;S-1-5-32-545)"},
    {"InheritedUserWrite", L"O:BAD:AI(A;OICIID;FA;;;BA)(A;OICIID;FW;;;AU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, "(A;OICIID;0x120116;;;S-1-5-11)"},
    // Passed to every file made in the folder, Zorvan.xml among them.
    {"InheritOnlyUserWrite", L"O:BAD:PAI(A;OICI;FA;;;BA)(A;OIIO;FW;;;AU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, "(A;OIIO;0x120116;;;S-1-5-11)"},
    {"GenericWriteToEveryone", L"O:BAD:PAI(A;OICI;FA;;;BA)(A;OICIIO;GW;;;WD)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, ";;;S-1-1-0)"},
    {"UserMayDeleteAChildAbove", L"O:BAD:PAI(A;OICI;FA;;;BA)(A;;0x40;;;BU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Ancestor, "(A;;0x40;;;S-1-5-32-545)"},
    {"UserMayChangeRightsAbove", L"O:BAD:PAI(A;OICI;FA;;;BA)(A;;WD;;;BU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Ancestor, "(A;;0x40000;;;S-1-5-32-545)"},
    {"UserMayTakeOwnershipAbove", L"O:BAD:PAI(A;OICI;FA;;;BA)(A;;WO;;;BU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Ancestor, "(A;;0x80000;;;S-1-5-32-545)"},
    {"UserMayRenameAbove", L"O:BAD:PAI(A;OICI;FA;;;BA)(A;;SD;;;BU)", FILE_ATTRIBUTE_DIRECTORY,
     FolderRole::Ancestor, "(A;;0x10000;;;S-1-5-32-545)"},
    {"DenialsAreNoGrant", L"O:BAD:PAI(D;OICI;FA;;;BU)(A;OICI;FA;;;BA)", FILE_ATTRIBUTE_DIRECTORY,
     FolderRole::Target, ""},
    {"ReparsePoint", L"O:BAD:PAI(A;OICI;FA;;;BA)",
     FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, FolderRole::Ancestor,
     "reparse point"},
    // A denial never makes up for an allowed entry, before it or after it:
    // a holder of the allowed entry may hold it through another group.
    {"DenialBeforeAnAllowedEntry",
     L"O:BAD:PAI(A;OICI;FA;;;BA)(D;;WD;;;BU)(A;;WD;;;BU)", FILE_ATTRIBUTE_DIRECTORY,
     FolderRole::Ancestor, "(A;;0x40000;;;S-1-5-32-545)"},
    {"DenialOfEveryoneBeforeUsersWrite",
     L"O:BAD:PAI(D;OICI;FA;;;WD)(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;BU)", FILE_ATTRIBUTE_DIRECTORY,
     FolderRole::Target, "(A;OICI;0x1301bf;;;S-1-5-32-545)"},
    {"DenialAfterTheEntriesThatCount",
     L"O:BAD:PAI(A;OICI;FA;;;BA)(A;;SD;;;BU)(D;;SD;;;BU)", FILE_ATTRIBUTE_DIRECTORY,
     FolderRole::Ancestor, "(A;;0x10000;;;S-1-5-32-545)"},
    // Inherit-only: nothing for the folder itself, everything for what is
    // made in it later. An ancestor's children exist and keep their rights;
    // the target's files and a parent's missing levels take them.
    {"InheritOnlyFullControlOnAnAncestor", L"O:BAD:PAI(A;OICI;FA;;;BA)(A;OICIIO;GA;;;BU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Ancestor, ""},
    {"InheritOnlyFullControlOnTheTarget", L"O:BAD:PAI(A;OICI;FA;;;BA)(A;OICIIO;GA;;;BU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, "(A;OICIIO;0x10000000;;;S-1-5-32-545)"},
    {"InheritOnlyDeleteOnAParent", L"O:BAD:PAI(A;OICI;FA;;;BA)(A;CIIO;SD;;;BU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Parent, "(A;CIIO;0x10000;;;S-1-5-32-545)"},
    {"InheritOnlyMakeFoldersOnAParent", L"O:BAD:PAI(A;OICI;FA;;;BA)(A;CIIO;0x4;;;AU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Parent, "(A;CIIO;0x4;;;S-1-5-11)"},
    {"InheritOnlyReadOnAParent", L"O:BAD:PAI(A;OICI;FA;;;BA)(A;OICIIO;GXGR;;;BU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Parent, ""},
    // The creator's entries reach only one who could create there, judged by
    // the right to create.
    {"CreatorOwnerOnTheTarget", L"O:BAD:PAI(A;OICI;FA;;;BA)(A;OICIIO;GA;;;CO)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, ""},
    {"CreatorGroupOnTheTarget", L"O:BAD:PAI(A;OICI;FA;;;BA)(A;OICIIO;GA;;;CG)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, ""},
    {"CreatorOwnerOnAParent", L"O:BAD:PAI(A;OICI;FA;;;BA)(A;OICIIO;GA;;;CO)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Parent, ""},
    // An inherited entry counts as one of the folder's own.
    {"InheritedDeleteAbove", L"O:BAD:AI(A;OICIID;FA;;;BA)(A;OICIID;SD;;;BU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Ancestor, "(A;OICIID;0x10000;;;S-1-5-32-545)"},
    // Owners: a group of users, everyone, or an account that only looks
    // like TrustedInstaller's.
    {"OwnedByUsers", L"O:BUD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", FILE_ATTRIBUTE_DIRECTORY,
     FolderRole::Ancestor, "owned by S-1-5-32-545,"},
    {"OwnedByEveryone", L"O:WDD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)", FILE_ATTRIBUTE_DIRECTORY,
     FolderRole::Target, "owned by S-1-1-0,"},
    {"OwnedByAnotherService",
     L"O:S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478465D:PAI(A;OICI;FA;;;BA)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target,
     "owned by S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478465,"},
    {"OwnedByTrustedInstallerWithUsersDeleting",
     L"O:" TI "D:PAI(A;OICI;FA;;;" TI ")(A;;SD;;;BU)", FILE_ATTRIBUTE_DIRECTORY,
     FolderRole::Ancestor, "(A;;0x10000;;;S-1-5-32-545)"},
    // A list with no entry lets only the owner in: administrators.
    {"EmptyDacl", L"O:BAD:P", FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, ""},
    {"NoDaclAtAll", L"O:BA", FILE_ATTRIBUTE_DIRECTORY, FolderRole::Ancestor, "no access list"},
    {"NoOwner", L"D:PAI(A;OICI;FA;;;BA)", FILE_ATTRIBUTE_DIRECTORY, FolderRole::Ancestor,
     "has no owner"},
};

struct LocalFreeDeleter
{
    void operator()(void* p) const { ::LocalFree(p); }
};

void PrintTo(const TrustCase& c, std::ostream* os)
{
    *os << c.name;
}

class FolderTrustTable : public testing::TestWithParam<TrustCase>
{
};

TEST_P(FolderTrustTable, JudgesTheDescriptor)
{
    const TrustCase& c = GetParam();
    PSECURITY_DESCRIPTOR sd = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(c.sddl, SDDL_REVISION_1,
                                                                       &sd, nullptr))
        << ::GetLastError();
    const std::unique_ptr<void, LocalFreeDeleter> hold(sd);
    PSID standIn = nullptr;
    if (c.wineStandIn)
    {
        ASSERT_TRUE(::ConvertStringSidToSidA(c.wineStandIn, &standIn));
    }
    const std::unique_ptr<void, LocalFreeDeleter> holdStandIn(standIn);
    const std::string fault = FolderTrustFault(sd, c.attributes, c.role, standIn);
    if (*c.fault == '\0')
    {
        EXPECT_EQ(fault, "");
    }
    else
    {
        EXPECT_NE(fault.find(c.fault), std::string::npos) << "answered: " << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Descriptors, FolderTrustTable, testing::ValuesIn(kTrustCases),
                         [](const testing::TestParamInfo<TrustCase>& info) {
                             return std::string(info.param.name);
                         });

// Each right alone, given to users, in each role: the target is judged by
// everything that changes it or what is made in it, an ancestor only by what
// replaces or re-permissions what is in it, a parent by that and by making a
// child first. The generic rights count as a folder maps them.
struct RightCase
{
    const char* name;
    ACCESS_MASK mask;
    bool target, ancestor, parent; // whether the right alone fails the role
};

const RightCase kRights[] = {
    {"ListFolder", FILE_LIST_DIRECTORY, false, false, false},
    {"AddFile", FILE_ADD_FILE, true, false, true},
    {"AddSubdirectory", FILE_ADD_SUBDIRECTORY, true, false, true},
    {"ReadEa", FILE_READ_EA, false, false, false},
    {"WriteEa", FILE_WRITE_EA, true, false, false},
    {"Traverse", FILE_TRAVERSE, false, false, false},
    {"DeleteChild", FILE_DELETE_CHILD, true, true, true},
    {"ReadAttributes", FILE_READ_ATTRIBUTES, false, false, false},
    {"WriteAttributes", FILE_WRITE_ATTRIBUTES, true, false, false},
    {"Delete", DELETE, true, true, true},
    {"ReadControl", READ_CONTROL, false, false, false},
    {"WriteDac", WRITE_DAC, true, true, true},
    {"WriteOwner", WRITE_OWNER, true, true, true},
    {"Synchronize", SYNCHRONIZE, false, false, false},
    {"ReadAndRun", FILE_GENERIC_READ | FILE_GENERIC_EXECUTE, false, false, false},
    {"GenericRead", GENERIC_READ, false, false, false},
    {"GenericExecute", GENERIC_EXECUTE, false, false, false},
    {"GenericWrite", GENERIC_WRITE, true, false, true},
    {"GenericAll", GENERIC_ALL, true, true, true},
};

void PrintTo(const RightCase& c, std::ostream* os)
{
    *os << c.name;
}

class RightsAlone : public testing::TestWithParam<RightCase>
{
};

// The same right as an entry for the folder itself and as an inherit-only
// one, which an ancestor's children, there already, never take.
TEST_P(RightsAlone, CountInTheRolesTheyEndanger)
{
    const RightCase& c = GetParam();
    struct Role
    {
        FolderRole role;
        bool fails;
        bool failsInheritOnly;
    };
    const Role roles[] = {{FolderRole::Target, c.target, c.target},
                          {FolderRole::Ancestor, c.ancestor, false},
                          {FolderRole::Parent, c.parent, c.parent}};
    char mask[16];
    wsprintfA(mask, "0x%lx", static_cast<unsigned long>(c.mask));
    for (const char* flags : {"", "OICIIO"})
    {
        const std::string entry = std::string("(A;") + flags + ";" + mask + ";;;S-1-5-32-545)";
        const std::wstring sddl = L"O:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)" +
                                  text::Utf8ToWide(std::string("(A;") + flags + ";" + mask +
                                                   ";;;BU)");
        PSECURITY_DESCRIPTOR sd = nullptr;
        ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            sddl.c_str(), SDDL_REVISION_1, &sd, nullptr));
        const std::unique_ptr<void, LocalFreeDeleter> hold(sd);
        for (const Role& role : roles)
        {
            SCOPED_TRACE(entry + " for the role " + std::to_string(static_cast<int>(role.role)));
            const bool fails = *flags ? role.failsInheritOnly : role.fails;
            const std::string fault = FolderTrustFault(sd, FILE_ATTRIBUTE_DIRECTORY, role.role);
            if (fails)
            {
                EXPECT_NE(fault.find("has the entry " + entry), std::string::npos) << fault;
            }
            else
            {
                EXPECT_EQ(fault, "");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rights, RightsAlone, testing::ValuesIn(kRights),
                         [](const testing::TestParamInfo<RightCase>& info) {
                             return std::string(info.param.name);
                         });

// A DACL that is there but null lets everyone do anything. Made by hand:
// Wine reads "D:NO_ACCESS_CONTROL" as an empty list, which grants nothing.
TEST(FolderTrustFault, RefusesANullDacl)
{
    SECURITY_DESCRIPTOR sd;
    ASSERT_TRUE(::InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof administrators;
    ASSERT_TRUE(::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size));
    ASSERT_TRUE(::SetSecurityDescriptorOwner(&sd, administrators, FALSE));
    ASSERT_TRUE(::SetSecurityDescriptorDacl(&sd, TRUE, nullptr, FALSE));
    EXPECT_NE(FolderTrustFault(&sd, FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target)
                  .find("no access list"),
              std::string::npos);
}

// An entry of a kind the check does not weigh (here an object entry, which
// SDDL as Wine reads it cannot give) refuses the folder, unless it denies:
// denials only take rights away. Made by hand.
TEST(FolderTrustFault, RefusesAnEntryOfAnotherKindUnlessItDenies)
{
    BYTE administrators[SECURITY_MAX_SID_SIZE], users[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof administrators;
    ASSERT_TRUE(::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size));
    size = sizeof users;
    ASSERT_TRUE(::CreateWellKnownSid(WinBuiltinUsersSid, nullptr, users, &size));
    struct Entry
    {
        const char* name;
        bool denies;
        const char* fault;
    };
    for (const Entry& entry :
         {Entry{"allowed", false, "an access entry of a kind this check does not judge (type 5)"},
          Entry{"denied", true, ""}})
    {
        SCOPED_TRACE(entry.name);
        alignas(DWORD) BYTE buffer[512];
        PACL dacl = reinterpret_cast<PACL>(buffer);
        ASSERT_TRUE(::InitializeAcl(dacl, sizeof buffer, ACL_REVISION_DS));
        ASSERT_TRUE(::AddAccessAllowedAce(dacl, ACL_REVISION_DS, FILE_ALL_ACCESS, administrators));
        // Wine's own calls for object entries are not there: the entry is
        // laid out as the documented ACCESS_ALLOWED_OBJECT_ACE, without GUIDs.
        alignas(DWORD) BYTE object[12 + SECURITY_MAX_SID_SIZE] = {};
        const DWORD sidLength = ::GetLengthSid(users);
        auto* header = reinterpret_cast<ACE_HEADER*>(object);
        header->AceType =
            entry.denies ? ACCESS_DENIED_OBJECT_ACE_TYPE : ACCESS_ALLOWED_OBJECT_ACE_TYPE;
        header->AceSize = static_cast<WORD>(12 + sidLength);
        const ACCESS_MASK mask = entry.denies ? FILE_ALL_ACCESS : FILE_GENERIC_READ;
        memcpy(object + 4, &mask, sizeof mask);
        ASSERT_TRUE(::CopySid(sidLength, object + 12, users));
        ASSERT_TRUE(::AddAce(dacl, ACL_REVISION_DS, MAXDWORD, object, header->AceSize))
            << ::GetLastError();
        SECURITY_DESCRIPTOR sd;
        ASSERT_TRUE(::InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION));
        ASSERT_TRUE(::SetSecurityDescriptorOwner(&sd, administrators, FALSE));
        ASSERT_TRUE(::SetSecurityDescriptorDacl(&sd, TRUE, dacl, FALSE));
        const std::string fault =
            FolderTrustFault(&sd, FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target);
        if (*entry.fault == '\0')
        {
            EXPECT_EQ(fault, "");
        }
        else
        {
            EXPECT_NE(fault.find(entry.fault), std::string::npos) << fault;
        }
    }
}

// Paths refused before any level is read.
TEST(InstallationFolderFault, RefusesWhatIsNotALocalDrivePath)
{
    for (const wchar_t* path : {L"\\\\server\\share\\Zorvan", L"Zorvan", L"\\Zorvan",
                                L"\\\\?\\C:\\Zorvan"})
        EXPECT_NE(InstallationFolderFault(path).find("not a full path on a drive"),
                  std::string::npos)
            << text::WideToUtf8(path);
}

std::string SidText(PSID sid)
{
    LPSTR text = nullptr;
    if (!::ConvertSidToStringSidA(sid, &text))
        return "(no SID)";
    const std::unique_ptr<char, LocalFreeDeleter> hold(text);
    return text;
}

// Wine's own registry key, a witness of Wine apart from the one the program
// uses.
bool UnderWine()
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Wine", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

// A real folder under Wine: its owner is Wine's one account, refused as any
// other user's would be; the walk passes only through the stand-in, which
// must be seen to be on. Wine's stand-in still refuses what others may
// change: Unix's /tmp, which everyone may write. On Windows there is no
// stand-in, and a user's temporary folder is refused for its owner.
TEST(InstallationFolderFault, PassesUnderWineOnlyThroughItsStandIn)
{
    const CTempFolder temp("trust");
    const std::wstring folder = text::Utf8ToWide(temp.Path());
    std::vector<BYTE> standIn = WineStandInOwner();
    if (!UnderWine())
    {
        EXPECT_TRUE(standIn.empty());
        EXPECT_NE(InstallationFolderFault(folder).find("is owned by"), std::string::npos);
        return;
    }
    ASSERT_FALSE(standIn.empty()) << "Wine is not recognised: no folder could pass here";

    PSECURITY_DESCRIPTOR sd = nullptr;
    ASSERT_EQ(::GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT,
                                      OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                      nullptr, nullptr, nullptr, nullptr, &sd),
              static_cast<DWORD>(ERROR_SUCCESS));
    const std::unique_ptr<void, LocalFreeDeleter> hold(sd);
    const std::string owner = SidText(standIn.data());
    EXPECT_NE(FolderTrustFault(sd, FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target)
                  .find("is owned by " + owner + ","),
              std::string::npos);
    EXPECT_EQ(FolderTrustFault(sd, FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, standIn.data()),
              "");
    EXPECT_EQ(InstallationFolderFault(folder), "");

    // Wine's own Z: drive is the Unix root.
    const std::wstring inTmp = L"Z:\\tmp\\tavik-trust-" + std::to_wstring(::GetCurrentProcessId());
    ASSERT_TRUE(::CreateDirectoryW(inTmp.c_str(), nullptr)) << ::GetLastError();
    const std::string fault = InstallationFolderFault(inTmp);
    ::RemoveDirectoryW(inTmp.c_str());
    EXPECT_EQ(fault, "'Z:\\tmp' has the entry (A;OICI;0x1301ff;;;S-1-1-0), which lets others than "
                     "SYSTEM, Administrators and TrustedInstaller change it");
}

TEST(InstallationFolderFault, NamesAMissingLevel)
{
    const std::string fault = InstallationFolderFault(L"C:\\no such folder here\\Zorvan");
    EXPECT_EQ(fault.rfind("'C:\\no such folder here\\Zorvan' cannot be opened", 0), 0u) << fault;
}

} // namespace
