// tavikcli run elevated (every process is, under Wine) on a folder that
// others may change: the runs that write refuse it with the installers'
// folder check before they touch anything in it, even what a killed save
// would have left there; show, which only reads, goes on.
#include "../common/ConsoleRun.h"
#include "../common/TempFolder.h"
#include "../common/TestDocuments.h"
#include "../common/Wine.h"
#include "file/WholeFile.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace
{

constexpr const wchar_t* kOpenFolder = kOpenHostFolder;

std::string ReadBytes(const std::wstring& path)
{
    std::string bytes;
    return file::ReadWholeFile(path, bytes) ? bytes : "(no file)";
}

// An installation folder below the open one: Zorvan.xml, and a file named as
// a killed save's whose process has ended, which a start would clear.
class OpenFolderInstallation : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!OpenHostFolderAtHand())
            GTEST_SKIP() << "needs Wine's view of the host's /tmp; on Windows, real ACLs decide";
        // A name of its own for each test and run.
        static int made = 0;
        m_folder = std::wstring(kOpenFolder) + L"\\tavik-elevated-" +
                   std::to_wstring(::GetTickCount64()) + L"-" + std::to_wstring(++made);
        ASSERT_TRUE(::CreateDirectoryW(m_folder.c_str(), nullptr));
        ASSERT_TRUE(WriteWholeFile(Settings(), kSettings));
        ASSERT_TRUE(WriteWholeFile(Leftover(), "<Zorvan/>"));
    }
    void TearDown() override
    {
        if (m_folder.empty())
            return;
        ::DeleteFileW(Settings().c_str());
        ::DeleteFileW(Leftover().c_str());
        // Wine lets the folder go only once it has reaped the program that
        // worked in it.
        for (int tries = 0; !::RemoveDirectoryW(m_folder.c_str()) && tries < 100; ++tries)
            ::Sleep(20);
    }

    std::wstring Settings() const { return m_folder + L"\\Zorvan.xml"; }
    std::wstring Leftover() const
    {
        return m_folder + L"\\" + text::Utf8ToWide(SaveFileName(0xFFFFFFF0, 1));
    }

    static constexpr char kSettings[] = "<Zorvan><Settings><Nick>ann</Nick></Settings></Zorvan>";
    std::wstring m_folder;
};

class ElevatedRun : public OpenFolderInstallation, public testing::WithParamInterface<const wchar_t*>
{
};

TEST_P(ElevatedRun, WritingRunsRefuseAFolderOthersMayChangeAndTouchNothing)
{
    const ConsoleRun run = RunConsole(TavikCliPath(), GetParam(), m_folder);
    EXPECT_EQ(run.exitCode, 1u) << run.out << run.err;
    EXPECT_NE(run.err.find("an elevated run does not work in a folder others may change: '" +
                           text::WideToUtf8(kOpenFolder) + "'"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("S-1-1-0"), std::string::npos) << "the entry is not named: " << run.err;
    EXPECT_EQ(ReadBytes(Settings()), kSettings);
    EXPECT_EQ(ReadBytes(Leftover()), "<Zorvan/>") << "a leftover was cleared";
}

INSTANTIATE_TEST_SUITE_P(Commands, ElevatedRun,
                         testing::Values(L"apply --nick=Bob --ip=", L"set --nick=Bob",
                                         L"apply --dry-run --nick=Bob --ip=",
                                         L"set --dry-run --language=en"),
                         [](const auto& info)
                         {
                             const std::wstring command = info.param;
                             std::string name = command.find(L"apply") == 0 ? "Apply" : "Set";
                             if (command.find(L"--dry-run") != std::wstring::npos)
                                 name += "DryRun";
                             return name;
                         });

TEST_F(OpenFolderInstallation, ShowReadsOnAndLeavesEverything)
{
    const ConsoleRun run = RunConsole(TavikCliPath(), L"show", m_folder);
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.out.find("ann"), std::string::npos) << run.out;
    EXPECT_EQ(ReadBytes(Leftover()), "<Zorvan/>");
}

} // namespace
