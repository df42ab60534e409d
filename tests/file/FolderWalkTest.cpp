// The folder check's walk over a chain of levels given as descriptors in
// SDDL: which level is judged in which role, for the installation folder, a
// planned one and a path a package presets, and which level's fault is
// named. The descriptors are chosen so that a level judged in the wrong role
// changes the answer, not only the list of roles. The setup's preparation of
// the installation folder on real folders, with the rights each level shows
// given through the same seam.
#include "file/FolderWalk.h"
#include "setupfolder/PrepareFolder.h"
#include "text/Utf8.h"
#include "../common/TempFolder.h"

#include <gtest/gtest.h>

#include <sddl.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

#define USER "S-1-5-21-1-2-3-1001"

// Only administrators may change it: passes in every role.
const wchar_t kLocked[] = L"O:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";
// Users may make folders in it: fails as the target and as a parent only.
const wchar_t kUsersMayAdd[] = L"O:BAD:PAI(A;OICI;FA;;;BA)(A;;0x4;;;BU)";
// Users may change its attributes: fails as the target only.
const wchar_t kUsersMayMark[] = L"O:BAD:PAI(A;OICI;FA;;;BA)(A;;0x100;;;BU)";
// Users may delete what is in it: fails in every role.
const wchar_t kUsersMayDelete[] = L"O:BAD:PAI(A;OICI;FA;;;BA)(A;;0x40;;;BU)";
// Owned by the one account Wine names, with nobody else writing.
const wchar_t kWinesAccount[] = L"O:" USER "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;" USER ")";

// One level as the fake disk holds it.
struct Level
{
    const wchar_t* path;
    const wchar_t* sddl = nullptr; // a folder's descriptor; null for a file
    // What a read of it answers instead: the step that fails and its code.
    FolderLevel::Step failed = FolderLevel::Step::None;
    DWORD error = ERROR_SUCCESS;
};

// A disk of the given levels; any other path is not there. Looking at a
// level whose read is made to fail fails alike.
class CFakeLevels : public CFolderLevels
{
public:
    explicit CFakeLevels(const std::vector<Level>& levels)
    {
        for (const Level& level : levels)
            m_levels[level.path] = level;
    }

    DWORD Attributes(const std::wstring& path, DWORD& error) const override
    {
        const auto found = m_levels.find(path);
        if (found == m_levels.end())
        {
            error = ERROR_FILE_NOT_FOUND;
            return INVALID_FILE_ATTRIBUTES;
        }
        if (found->second.failed == FolderLevel::Step::Open)
        {
            error = found->second.error;
            return INVALID_FILE_ATTRIBUTES;
        }
        error = ERROR_SUCCESS;
        return found->second.sddl ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    }

    FolderLevel Read(const std::wstring& path) const override
    {
        FolderLevel read;
        const auto found = m_levels.find(path);
        if (found == m_levels.end())
        {
            read.failed = FolderLevel::Step::Open;
            read.error = ERROR_FILE_NOT_FOUND;
            return read;
        }
        const Level& level = found->second;
        read.failed = level.failed;
        read.error = level.error;
        if (level.failed == FolderLevel::Step::Open ||
            level.failed == FolderLevel::Step::Information)
            return read;
        read.attributes = level.sddl ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
        if (!level.sddl || level.failed != FolderLevel::Step::None)
            return read;
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(level.sddl, SDDL_REVISION_1,
                                                                    &sd, nullptr))
        {
            ADD_FAILURE() << "the test's SDDL does not convert: " << text::WideToUtf8(level.sddl);
            return read;
        }
        const BYTE* bytes = static_cast<const BYTE*>(sd);
        read.descriptor.assign(bytes, bytes + ::GetSecurityDescriptorLength(sd));
        ::LocalFree(sd);
        return read;
    }

private:
    std::map<std::wstring, Level> m_levels;
};

struct Judged
{
    const wchar_t* path;
    FolderRole role;
};

struct WalkCase
{
    const char* name;
    FolderWalk walk;
    const wchar_t* path;
    std::vector<Level> levels;
    std::vector<Judged> judged; // the levels judged, in order, each in its role
    const char* fault;          // the whole answer; "" to pass
    bool wineStandIn = false;   // USER stands in for the owner
};

void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.name;
}

const char* RoleName(FolderRole role)
{
    switch (role)
    {
    case FolderRole::Target:
        return "target";
    case FolderRole::Ancestor:
        return "ancestor";
    case FolderRole::Parent:
        return "parent";
    }
    return "?";
}

std::string Roles(const std::vector<JudgedLevel>& judged)
{
    std::string text;
    for (const JudgedLevel& level : judged)
        text += text::WideToUtf8(level.path) + " as " + RoleName(level.role) + "; ";
    return text;
}

std::string Roles(const std::vector<Judged>& judged)
{
    std::string text;
    for (const Judged& level : judged)
        text += text::WideToUtf8(level.path) + " as " + RoleName(level.role) + "; ";
    return text;
}

using Step = FolderLevel::Step;
constexpr FolderRole kTarget = FolderRole::Target;
constexpr FolderRole kAncestor = FolderRole::Ancestor;
constexpr FolderRole kParent = FolderRole::Parent;

const WalkCase kWalks[] = {
    // The installation folder as the target, each level above as an ancestor:
    // users who may make folders beside it endanger nothing.
    {"InstallationFolderAndItsAncestors",
     FolderWalk::Installation,
     L"C:\\Apps\\Zorvan",
     {{L"C:\\Apps\\Zorvan", kLocked}, {L"C:\\Apps", kUsersMayAdd}, {L"C:\\", kUsersMayAdd}},
     {{L"C:\\Apps\\Zorvan", kTarget}, {L"C:\\Apps", kAncestor}, {L"C:\\", kAncestor}},
     ""},
    {"InstallationFolderUsersMayMark",
     FolderWalk::Installation,
     L"C:\\Apps\\Zorvan",
     {{L"C:\\Apps\\Zorvan", kUsersMayMark}, {L"C:\\Apps", kLocked}, {L"C:\\", kLocked}},
     {{L"C:\\Apps\\Zorvan", kTarget}},
     "'C:\\Apps\\Zorvan' has the entry (A;;0x100;;;S-1-5-32-545), which lets others than "
     "SYSTEM, Administrators and TrustedInstaller change it"},
    // The first level that fails is named, and nothing above it is read.
    {"AnAncestorUsersMayDeleteIn",
     FolderWalk::Installation,
     L"C:\\Apps\\Zorvan",
     {{L"C:\\Apps\\Zorvan", kLocked}, {L"C:\\Apps", kUsersMayDelete}, {L"C:\\", kUsersMayDelete}},
     {{L"C:\\Apps\\Zorvan", kTarget}, {L"C:\\Apps", kAncestor}},
     "'C:\\Apps' has the entry (A;;0x40;;;S-1-5-32-545), which lets others than SYSTEM, "
     "Administrators and TrustedInstaller change it"},
    {"TheDrivesRootIsJudgedToo",
     FolderWalk::Installation,
     L"C:\\Apps\\Zorvan",
     {{L"C:\\Apps\\Zorvan", kLocked}, {L"C:\\Apps", kLocked}, {L"C:\\", kUsersMayDelete}},
     {{L"C:\\Apps\\Zorvan", kTarget}, {L"C:\\Apps", kAncestor}, {L"C:\\", kAncestor}},
     "'C:\\' has the entry (A;;0x40;;;S-1-5-32-545), which lets others than SYSTEM, "
     "Administrators and TrustedInstaller change it"},
    {"AMissingInstallationFolder",
     FolderWalk::Installation,
     L"C:\\Apps\\Zorvan",
     {{L"C:\\Apps", kLocked}, {L"C:\\", kLocked}},
     {{L"C:\\Apps\\Zorvan", kTarget}},
     "'C:\\Apps\\Zorvan' cannot be opened (system error 2)"},
    {"AFileInTheFoldersPlace",
     FolderWalk::Installation,
     L"C:\\Apps\\Zorvan",
     {{L"C:\\Apps\\Zorvan"}, {L"C:\\Apps", kLocked}, {L"C:\\", kLocked}},
     {{L"C:\\Apps\\Zorvan", kTarget}},
     "'C:\\Apps\\Zorvan' is not a folder"},
    {"AnAncestorThatCannotBeRead",
     FolderWalk::Installation,
     L"C:\\Apps\\Zorvan",
     {{L"C:\\Apps\\Zorvan", kLocked},
      {L"C:\\Apps", kLocked, Step::Information, ERROR_ACCESS_DENIED},
      {L"C:\\", kLocked}},
     {{L"C:\\Apps\\Zorvan", kTarget}, {L"C:\\Apps", kAncestor}},
     "'C:\\Apps' cannot be read (system error 5)"},
    {"AnAncestorWhoseRightsCannotBeRead",
     FolderWalk::Installation,
     L"C:\\Apps\\Zorvan",
     {{L"C:\\Apps\\Zorvan", kLocked},
      {L"C:\\Apps", kLocked, Step::Security, ERROR_ACCESS_DENIED},
      {L"C:\\", kLocked}},
     {{L"C:\\Apps\\Zorvan", kTarget}, {L"C:\\Apps", kAncestor}},
     "'C:\\Apps' has rights that cannot be read (system error 5)"},
    // Wine's one account stands in for the owner at every level, not only
    // the first.
    {"WinesStandInAtEveryLevel",
     FolderWalk::Installation,
     L"C:\\Apps\\Zorvan",
     {{L"C:\\Apps\\Zorvan", kWinesAccount}, {L"C:\\Apps", kWinesAccount}, {L"C:\\", kWinesAccount}},
     {{L"C:\\Apps\\Zorvan", kTarget}, {L"C:\\Apps", kAncestor}, {L"C:\\", kAncestor}},
     "",
     true},
    {"WinesAccountWithoutTheStandIn",
     FolderWalk::Installation,
     L"C:\\Apps\\Zorvan",
     {{L"C:\\Apps\\Zorvan", kWinesAccount}, {L"C:\\Apps", kWinesAccount}, {L"C:\\", kWinesAccount}},
     {{L"C:\\Apps\\Zorvan", kTarget}},
     "'C:\\Apps\\Zorvan' is owned by " USER ", not by SYSTEM, Administrators or TrustedInstaller"},

    // A planned folder that exists is judged as the installation folder.
    {"PlannedFolderThatExists",
     FolderWalk::Planned,
     L"C:\\Apps\\Zorvan",
     {{L"C:\\Apps\\Zorvan", kUsersMayAdd}, {L"C:\\Apps", kLocked}, {L"C:\\", kLocked}},
     {{L"C:\\Apps\\Zorvan", kTarget}},
     "'C:\\Apps\\Zorvan' has the entry (A;;0x4;;;S-1-5-32-545), which lets others than SYSTEM, "
     "Administrators and TrustedInstaller change it"},
    // Missing: the levels above it as ancestors; who makes it first is for
    // the check once it is made.
    {"PlannedFolderMissing",
     FolderWalk::Planned,
     L"C:\\Apps\\Zorvan",
     {{L"C:\\Apps", kUsersMayAdd}, {L"C:\\", kUsersMayAdd}},
     {{L"C:\\Apps", kAncestor}, {L"C:\\", kAncestor}},
     ""},
    {"PlannedFolderMissingTwoLevels",
     FolderWalk::Planned,
     L"C:\\Apps\\Zorvan",
     {{L"C:\\", kUsersMayDelete}},
     {{L"C:\\", kAncestor}},
     "'C:\\' has the entry (A;;0x40;;;S-1-5-32-545), which lets others than SYSTEM, "
     "Administrators and TrustedInstaller change it"},
    // A level that cannot be seen is not taken for missing: it fails there.
    {"PlannedFolderThatCannotBeSeen",
     FolderWalk::Planned,
     L"C:\\Apps\\Zorvan",
     {{L"C:\\Apps\\Zorvan", kLocked, Step::Open, ERROR_ACCESS_DENIED},
      {L"C:\\Apps", kLocked},
      {L"C:\\", kLocked}},
     {{L"C:\\Apps\\Zorvan", kTarget}},
     "'C:\\Apps\\Zorvan' cannot be opened (system error 5)"},

    // A path a package presets that exists: every level as an ancestor, its
    // own included.
    {"PresetFolderThatExists",
     FolderWalk::Claimable,
     L"C:\\Logs\\Zorvan",
     {{L"C:\\Logs\\Zorvan", kUsersMayAdd}, {L"C:\\Logs", kUsersMayAdd}, {L"C:\\", kUsersMayAdd}},
     {{L"C:\\Logs\\Zorvan", kAncestor}, {L"C:\\Logs", kAncestor}, {L"C:\\", kAncestor}},
     ""},
    // A file is judged by its folder, as an ancestor.
    {"PresetFileThatExists",
     FolderWalk::Claimable,
     L"C:\\Zorvan\\english.xml",
     {{L"C:\\Zorvan\\english.xml"}, {L"C:\\Zorvan", kUsersMayAdd}, {L"C:\\", kLocked}},
     {{L"C:\\Zorvan", kAncestor}, {L"C:\\", kAncestor}},
     ""},
    // Missing: whoever may make it first owns it, so its folder is judged as
    // its parent, and the levels above as ancestors.
    {"PresetFolderMissingUnderOneUsersMayAddTo",
     FolderWalk::Claimable,
     L"C:\\Logs\\Zorvan",
     {{L"C:\\Logs", kUsersMayAdd}, {L"C:\\", kLocked}},
     {{L"C:\\Logs", kParent}},
     "'C:\\Logs' has the entry (A;;0x4;;;S-1-5-32-545), which lets others than SYSTEM, "
     "Administrators and TrustedInstaller change it"},
    {"PresetFileMissingTwoLevelsDown",
     FolderWalk::Claimable,
     L"C:\\Logs\\Zorvan\\client.log",
     {{L"C:\\Logs", kLocked}, {L"C:\\", kUsersMayAdd}},
     {{L"C:\\Logs", kParent}, {L"C:\\", kAncestor}},
     ""},
    // Nothing of it there: the drive's root is the parent.
    {"PresetFolderMissingUnderTheRoot",
     FolderWalk::Claimable,
     L"C:\\Logs",
     {{L"C:\\", kUsersMayAdd}},
     {{L"C:\\", kParent}},
     "'C:\\' has the entry (A;;0x4;;;S-1-5-32-545), which lets others than SYSTEM, "
     "Administrators and TrustedInstaller change it"},
    // Users may change its attributes: no matter for a parent.
    {"PresetFolderMissingUnderOneUsersMayMark",
     FolderWalk::Claimable,
     L"C:\\Logs\\Zorvan",
     {{L"C:\\Logs", kUsersMayMark}, {L"C:\\", kLocked}},
     {{L"C:\\Logs", kParent}, {L"C:\\", kAncestor}},
     ""},
};

class FolderWalks : public testing::TestWithParam<WalkCase>
{
};

TEST_P(FolderWalks, JudgeEachLevelInItsRole)
{
    const WalkCase& c = GetParam();
    PSID standIn = nullptr;
    if (c.wineStandIn)
    {
        ASSERT_TRUE(::ConvertStringSidToSidA(USER, &standIn));
    }
    const std::unique_ptr<void, decltype(&::LocalFree)> holdStandIn(standIn, &::LocalFree);
    const CFakeLevels levels(c.levels);
    std::vector<JudgedLevel> judged;
    const std::string fault = FolderWalkFault(c.path, c.walk, levels, standIn, &judged);
    EXPECT_EQ(fault, c.fault);
    EXPECT_EQ(Roles(judged), Roles(c.judged));
}

INSTANTIATE_TEST_SUITE_P(Chains, FolderWalks, testing::ValuesIn(kWalks),
                         [](const testing::TestParamInfo<WalkCase>& info)
                         { return std::string(info.param.name); });

// The real disk's levels, each folder shown with kLocked, but for one with
// the rights given: what a real machine could show, on any test machine.
class CShownLevels : public CFolderLevels
{
public:
    CShownLevels(std::wstring failing, const wchar_t* sddl)
        : m_failing(std::move(failing)), m_sddl(sddl)
    {
    }

    FolderLevel Read(const std::wstring& path) const override
    {
        FolderLevel read = CFolderLevels::Read(path);
        if (read.failed != FolderLevel::Step::None || !(read.attributes & FILE_ATTRIBUTE_DIRECTORY))
            return read;
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
                _wcsicmp(path.c_str(), m_failing.c_str()) == 0 ? m_sddl : kLocked, SDDL_REVISION_1,
                &sd, nullptr))
        {
            ADD_FAILURE() << "the test's SDDL does not convert";
            return read;
        }
        const BYTE* bytes = static_cast<const BYTE*>(sd);
        read.descriptor.assign(bytes, bytes + ::GetSecurityDescriptorLength(sd));
        ::LocalFree(sd);
        return read;
    }

private:
    std::wstring m_failing;
    const wchar_t* m_sddl;
};

struct PrepareCase
{
    const char* name;
    const char* failing; // under the test's folder: "" for the folder itself, null for none
    setupfolder::FolderOutcome outcome;
};

void PrintTo(const PrepareCase& c, std::ostream* os)
{
    *os << c.name;
}

// A new installation folder two levels below one that exists: made, and
// kept only when the whole chain then passes; the levels the setup made are
// taken back when any level fails, and nothing else.
const PrepareCase kPreparations[] = {
    {"TheChainPasses", nullptr, setupfolder::FolderOutcome::Created},
    // The system gave the folder other rights than it was made with.
    {"TheMadeFolderFails", "Apps\\Zorvan", setupfolder::FolderOutcome::Refused},
    {"TheMadeLevelAboveItFails", "Apps", setupfolder::FolderOutcome::Refused},
    // Someone else may delete in the folder that was there before.
    {"TheFolderThatWasThereFails", "", setupfolder::FolderOutcome::Refused},
};

class Preparations : public testing::TestWithParam<PrepareCase>
{
};

TEST_P(Preparations, KeepTheMadeLevelsOnlyWhenTheChainPasses)
{
    const PrepareCase& c = GetParam();
    const CTempFolder temp("prepare");
    const std::wstring top = text::Utf8ToWide(temp.Path());
    const std::wstring apps = top + L"\\Apps", folder = apps + L"\\Zorvan";
    std::wstring failing;
    if (c.failing)
        failing = *c.failing ? top + L"\\" + text::Utf8ToWide(c.failing) : top;
    const CShownLevels levels(failing, kUsersMayDelete);

    const setupfolder::FolderResult result =
        setupfolder::PrepareInstallFolder(folder, false, levels);

    EXPECT_EQ(result.outcome, c.outcome) << result.message;
    const bool kept = c.outcome == setupfolder::FolderOutcome::Created;
    EXPECT_EQ(::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES, kept);
    EXPECT_EQ(::GetFileAttributesW(apps.c_str()) != INVALID_FILE_ATTRIBUTES, kept);
    EXPECT_NE(::GetFileAttributesW(top.c_str()), INVALID_FILE_ATTRIBUTES);
    if (!kept)
    {
        EXPECT_EQ(result.message, "'" + text::WideToUtf8(failing) +
                                      "' has the entry (A;;0x40;;;S-1-5-32-545), which lets "
                                      "others than SYSTEM, Administrators and TrustedInstaller "
                                      "change it");
    }
    ::RemoveDirectoryW(folder.c_str());
    ::RemoveDirectoryW(apps.c_str());
}

INSTANTIATE_TEST_SUITE_P(NewFolders, Preparations, testing::ValuesIn(kPreparations),
                         [](const testing::TestParamInfo<PrepareCase>& info)
                         { return std::string(info.param.name); });

} // namespace
