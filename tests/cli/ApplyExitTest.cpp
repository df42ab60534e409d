#include "../common/ConsoleRun.h"
#include "../common/TempFolder.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace
{

const char kSettings[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zorvan>\n  <Settings>\n"
                         "    <Nick>old</Nick>\n    <Server>0.0.0.0</Server>\n  </Settings>\n"
                         "  <Share/>\n</Zorvan>\n";

// A value every check before the commit lets through, but XML cannot hold:
// U+FFFE and U+FFFF are fine in a Windows name and no character of XML.
struct UnwritableCase
{
    const char* name;
    const wchar_t* installName; // the installation's folder, below a fresh one
    const wchar_t* folder;      // --folder, unquoted: it ends in a backslash
    const char* field;          // the field the message names
};

const UnwritableCase kUnwritableCases[] = {
    {"DownloadFolder", L"install", L"D:\\dl\\\xFFFF\\", "«папка для загрузок»"},
    {"DownloadFolderFFFE", L"install", L"D:\\\xFFFE\\", "«папка для загрузок»"},
    {"InstallationFolder", L"install\xFFFF", L"D:\\dl\\", "«папка установки»"},
};

class ApplyUnwritable : public testing::TestWithParam<UnwritableCase>
{
protected:
    ApplyUnwritable() : m_temp("ApplyExit") {}
    CTempFolder m_temp;
};

// Refused as the command line's fault (2), like any value the checks refuse,
// never as a file that could not be written (3): retrying cannot help.
TEST_P(ApplyUnwritable, ExitsTwoNamesTheFieldAndWritesNothing)
{
    const UnwritableCase& c = GetParam();
    const std::wstring install = text::Utf8ToWide(m_temp.Path()) + L"\\" + c.installName;
    ASSERT_TRUE(::CreateDirectoryW(install.c_str(), nullptr));
    ASSERT_TRUE(WriteWholeFile(install + L"\\Zorvan.xml", kSettings));
    const ConsoleRun run =
        RunConsole(TavikCliPath(),
                   L"apply \"" + install + L"\" --nick=Bob --ip=1.2.3.4 --folder=" + c.folder,
                   L"C:\\");
    EXPECT_EQ(run.exitCode, 2u) << run.err;
    EXPECT_NE(run.err.find(c.field), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Файл остался прежним"), std::string::npos) << run.err;

    const std::string sub = text::WideToUtf8(c.installName);
    std::string after;
    ASSERT_TRUE(m_temp.Read(sub + "\\Zorvan.xml", after));
    EXPECT_EQ(after, kSettings);
    WIN32_FIND_DATAW data;
    int files = 0;
    HANDLE find = ::FindFirstFileW((install + L"\\*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do
        files += !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    while (::FindNextFileW(find, &data));
    ::FindClose(find);
    EXPECT_EQ(files, 1) << "no file beside Zorvan.xml";
}

INSTANTIATE_TEST_SUITE_P(Values, ApplyUnwritable, testing::ValuesIn(kUnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
