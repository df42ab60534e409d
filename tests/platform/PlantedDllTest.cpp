// DLLs planted in the installation folder under the names of system DLLs
// that are not among the known ones: comctl32, which the window needs, and
// uxtheme, which comctl32 loads late. Windows looks beside a program first
// for those; under Wine the loader is told to do the same (ctest sets
// WINEDLLOVERRIDES for this test). Neither program may load them.
#include "../common/ConsoleRun.h"
#include "../common/TempFolder.h"
#include "../ui/Driver.h"
#include "resource.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace
{

const wchar_t* const kPlanted[] = {L"comctl32.dll", L"uxtheme.dll"};

const char kSettings[] = "<Zorvan><Settings><Nick>old</Nick><Server/></Settings><Share/></Zorvan>";

std::wstring BesideThisTest(const wchar_t* name)
{
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    path.erase(path.find_last_of(L'\\') + 1);
    return path + name;
}

// An installation folder with the programs copied in and the DLLs planted.
class PlantedDlls : public testing::Test
{
protected:
    PlantedDlls() : m_install(testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        m_folder = text::Utf8ToWide(m_install.Path());
        for (const wchar_t* dll : kPlanted)
            EXPECT_TRUE(
                ::CopyFileW(BesideThisTest(L"planted.dll").c_str(), In(dll).c_str(), FALSE));
        EXPECT_TRUE(m_install.Write("Zorvan.xml", kSettings));
    }

    std::wstring In(const std::wstring& name) const { return m_folder + L"\\" + name; }

    std::wstring CopyIn(const wchar_t* program) const
    {
        EXPECT_TRUE(::CopyFileW(BuiltProgram(program).c_str(), In(program).c_str(), FALSE));
        return In(program);
    }

    // The planted DLLs that were loaded.
    std::vector<std::string> Loaded() const
    {
        std::vector<std::string> loaded;
        for (const wchar_t* dll : kPlanted)
        {
            if (::GetFileAttributesW((In(dll) + L".loaded").c_str()) != INVALID_FILE_ATTRIBUTES)
                loaded.push_back(text::WideToUtf8(dll));
        }
        return loaded;
    }

    CTempFolder m_install;
    std::wstring m_folder;
};

// Without this, a pass below would show nothing: a program that does not
// restrict its search must load the planted DLLs here.
TEST_F(PlantedDlls, AreLoadedByAProgramThatDoesNotRestrictItsSearch)
{
    const std::wstring probe = In(L"plant_probe.exe");
    ASSERT_TRUE(::CopyFileW(BesideThisTest(L"plant_probe.exe").c_str(), probe.c_str(), FALSE));
    RunConsole(probe, L"comctl32.dll uxtheme.dll", m_folder);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"comctl32.dll", "uxtheme.dll"}));
}

TEST_F(PlantedDlls, AreNotLoadedByTheWindowNorItsFolderPicker)
{
    driver::CProcess app(CopyIn(L"tavik.exe"), m_folder);
    ASSERT_TRUE(app.Started());
    HWND dlg = app.WaitForMainWindow();
    ASSERT_TRUE(dlg) << "the setup window did not appear";
    // The picker brings the shell, its tree view and whatever they load.
    driver::Click(dlg, IDC_BROWSE);
    HWND picker = app.WaitForDialog(14145);
    ASSERT_TRUE(picker) << "the folder picker did not appear";
    driver::PressKey(picker, VK_ESCAPE);
    for (int i = 0; i < 200 && ::IsWindow(picker); ++i)
        ::Sleep(20);
    driver::PressKey(dlg, VK_ESCAPE);
    const auto code = app.WaitForExit();
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);
    EXPECT_EQ(Loaded(), std::vector<std::string>{});
}

TEST_F(PlantedDlls, AreNotLoadedByTheConsoleCompanion)
{
    const std::wstring cli = CopyIn(L"tavikcli.exe");
    EXPECT_EQ(RunConsole(cli, L"check", m_folder).exitCode, 0u);
    EXPECT_EQ(RunConsole(cli, L"apply --nick=Bob --ip=10.0.0.1", m_folder).exitCode, 0u);
    EXPECT_EQ(Loaded(), std::vector<std::string>{});
}

} // namespace
