// The window started elevated (every process is, under Wine) in a folder that
// others may change: it says why it will not work there and ends with exit
// code 1 before it touches anything, not even what a killed save left.
#include "Driver.h"
#include "SetupRunFixture.h"

#include "../common/ConsoleRun.h"
#include "../common/SourceFiles.h"
#include "../common/TempFolder.h"
#include "../common/TestDocuments.h"
#include "../common/Wine.h"
#include "file/WholeFile.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

namespace
{

std::string ReadBytes(const std::wstring& path)
{
    std::string bytes;
    return file::ReadWholeFile(path, bytes) ? bytes : "(no file)";
}

TEST(ElevatedWindow, RefusesAFolderOthersMayChangeAndTouchesNothing)
{
    const std::wstring open = kOpenHostFolder;
    if (!OpenHostFolderAtHand())
        GTEST_SKIP() << "needs Wine's view of the host's /tmp; on Windows, real ACLs decide";
    const std::wstring folder =
        open + L"\\tavik-elevated-window-" + std::to_wstring(::GetTickCount64());
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring settings = folder + L"\\Zorvan.xml";
    const std::wstring leftover = folder + L"\\" + text::Utf8ToWide(SaveFileName(0xFFFFFFF0, 1));
    ASSERT_TRUE(WriteWholeFile(settings, kZorvanXml));
    ASSERT_TRUE(WriteWholeFile(leftover, "<Zorvan/>"));
    {
        const driver::CProcess app(BuiltProgram(L"tavik.exe"), folder);
        ASSERT_TRUE(app.Started());
        HWND box = app.WaitForMessageBox();
        ASSERT_TRUE(box) << "no message";
        const driver::MessageBoxInfo info = driver::ReadMessageBox(box);
        EXPECT_NE(info.text.find(L"an elevated run does not work in a folder others may change: '" +
                                 open + L"'"),
                  std::wstring::npos)
            << text::WideToUtf8(info.text);
        EXPECT_FALSE(app.WaitForDialog(1024, 0)) << "the window showed as well";
        driver::Answer(box, IDOK);
        const auto code = app.WaitForExit();
        ASSERT_TRUE(code);
        EXPECT_EQ(*code, 1u);
    }
    EXPECT_EQ(ReadBytes(settings), kZorvanXml);
    EXPECT_EQ(ReadBytes(leftover), "<Zorvan/>") << "a leftover was cleared";
    ::DeleteFileW(settings.c_str());
    ::DeleteFileW(leftover.c_str());
    // Wine lets the folder go once it has reaped the program that ran there.
    for (int tries = 0; !::RemoveDirectoryW(folder.c_str()) && tries < 100; ++tries)
        ::Sleep(20);
}

} // namespace
