// The folder-trust rule over descriptors written in SDDL, as Windows keeps
// them on real folders; the walk over a real path under Wine, whose answers
// say what its synthesised security looks like.
#include "file/FolderTrust.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <memory>
#include <string>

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
    const char* fault;            // a part of the expected answer; "" to pass
    const char* caller = nullptr; // the elevated account that asks, if any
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
    // folder already there.
    {"DriveRootAsAncestor",
     L"O:" TI "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)(A;;LC;;;AU)"
     L"(A;OICIIO;SDGXGWGR;;;AU)(A;OICIIO;GA;;;CO)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Ancestor, ""},
    // The same root as the folder itself: users could add files to it.
    {"DriveRootAsTarget",
     L"O:" TI "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)(A;;LC;;;AU)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, "(A;;0x4;;;S-1-5-11)"},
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
    // An administrator's own folder, asked by that administrator elevated.
    {"OwnedByTheElevatedCaller", L"O:" USER "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;" USER ")(A;OICI;0x1200a9;;;WD)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, "", USER},
    // Someone else's, even when the one who asks is elevated.
    {"OwnedByAnotherThanTheCaller", L"O:S-1-5-21-1-2-3-1002D:(A;OICI;FA;;;SY)",
     FILE_ATTRIBUTE_DIRECTORY, FolderRole::Target, "owned by S-1-5-21-1-2-3-1002", USER},
    {"OthersWriteBesideTheCaller",
     L"O:" USER "D:(A;OICI;FA;;;" USER ")(A;OICI;0x1301ff;;;WD)", FILE_ATTRIBUTE_DIRECTORY,
     FolderRole::Target, "(A;OICI;0x1301ff;;;S-1-1-0)", USER},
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
};

class FolderTrustTable : public testing::TestWithParam<TrustCase>
{
};

struct LocalFreeDeleter
{
    void operator()(void* p) const { ::LocalFree(p); }
};

TEST_P(FolderTrustTable, JudgesTheDescriptor)
{
    const TrustCase& c = GetParam();
    PSECURITY_DESCRIPTOR sd = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(c.sddl, SDDL_REVISION_1,
                                                                       &sd, nullptr))
        << ::GetLastError();
    const std::unique_ptr<void, LocalFreeDeleter> hold(sd);
    PSID caller = nullptr;
    if (c.caller)
    {
        ASSERT_TRUE(::ConvertStringSidToSidA(c.caller, &caller));
    }
    const std::unique_ptr<void, LocalFreeDeleter> holdCaller(caller);
    const std::string fault = FolderTrustFault(sd, c.attributes, c.role, caller);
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

// Paths refused before any level is read.
TEST(InstallationFolderFault, RefusesWhatIsNotALocalDrivePath)
{
    for (const wchar_t* path : {L"\\\\server\\share\\Zorvan", L"Zorvan", L"\\Zorvan",
                                L"\\\\?\\C:\\Zorvan"})
        EXPECT_NE(InstallationFolderFault(path).find("not a full path on a drive"),
                  std::string::npos)
            << text::WideToUtf8(path);
}

TEST(InstallationFolderFault, NamesAMissingLevel)
{
    const std::string fault = InstallationFolderFault(L"C:\\no such folder here\\Zorvan");
    EXPECT_EQ(fault.rfind("'C:\\no such folder here\\Zorvan' cannot be opened", 0), 0u) << fault;
}

} // namespace
