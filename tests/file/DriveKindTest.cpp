// The installation folder on a drive that is not a fixed drive of this
// machine: refused by the folder-trust check before any level is read, and by
// the NSIS setup's folder step before anything is made there. Wine takes a
// drive's kind from HKLM\Software\Wine\Drives when it starts; the entry
// file_drives (drive-test) declares a floppy and a CD drive in a prefix of its
// own and runs these.
#include "file/FolderTrust.h"
#include "setupfolder/PrepareFolder.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace
{

struct DriveCase
{
    const char* name;
    const wchar_t* wineKind; // the kind Wine's registry gives the drive; null: no drive
    const char* fault;
};

const DriveCase kDriveCases[] = {
    {"Removable", L"floppy", "is on a removable drive"},
    {"CdOrDvd", L"cdrom", "is on a CD or DVD drive"},
    {"NotThere", nullptr, "is on a drive that is not there"},
};

// The letter of the first drive of kind in Wine's registry; for no kind, the
// last letter no drive has. 0 when there is none.
wchar_t DriveOf(const wchar_t* kind)
{
    const DWORD drives = ::GetLogicalDrives();
    for (wchar_t letter = L'Z'; letter >= L'D'; --letter)
    {
        const bool there = drives & (1u << (letter - L'A'));
        if (!kind)
        {
            if (!there)
                return letter;
            continue;
        }
        const wchar_t name[] = {static_cast<wchar_t>(letter - L'A' + L'a'), L':', 0};
        wchar_t value[32] = {};
        DWORD size = sizeof value;
        if (there &&
            ::RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Wine\\Drives", name, RRF_RT_REG_SZ,
                           nullptr, value, &size) == ERROR_SUCCESS &&
            std::wstring(value) == kind)
            return letter;
    }
    return 0;
}

class OtherDriveKinds : public testing::TestWithParam<DriveCase>
{
};

TEST_P(OtherDriveKinds, AreRefusedAndGetNothing)
{
    const DriveCase& c = GetParam();
    const wchar_t letter = DriveOf(c.wineKind);
    if (!letter)
        GTEST_SKIP() << "this Wine prefix has no drive of this kind; the entry file_drives has";
    const std::wstring root = {letter, L':', L'\\'};
    const std::wstring folder = root + L"Zorvan";
    const std::string quoted = "'" + text::WideToUtf8(folder) + "' ";
    if (c.wineKind)
    {
        // A folder that is there, on a drive that can be read: what fails is
        // the drive's kind alone.
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr)) << ::GetLastError();
    }
    const std::string fault = InstallationFolderFault(folder);
    ::RemoveDirectoryW(folder.c_str());
    EXPECT_EQ(fault.rfind(quoted + c.fault, 0), 0u) << fault;

    const std::wstring deeper = root + L"Apps\\Zorvan";
    const setupfolder::FolderResult result = setupfolder::PrepareInstallFolder(deeper, false);
    EXPECT_EQ(result.outcome, setupfolder::FolderOutcome::Refused);
    EXPECT_NE(result.message.find(c.fault), std::string::npos) << result.message;
    EXPECT_EQ(::GetFileAttributesW((root + L"Apps").c_str()), INVALID_FILE_ATTRIBUTES)
        << "made on a drive it refuses";
}

INSTANTIATE_TEST_SUITE_P(Drives, OtherDriveKinds, testing::ValuesIn(kDriveCases),
                         [](const testing::TestParamInfo<DriveCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
