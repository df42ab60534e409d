/*
 * Carries out the steps the window tests share: put files into the test's own folder, start
 * tavik.exe there, press Next and check what follows. Start sets m_dlg, which the Next steps click
 * on, so it has to come before them. A failed ASSERT in a helper returns from that helper only,
 * which is why tests check m_dlg themselves after Start.
 */
#include "SetupRunFixture.h"

#include "../common/ConsoleRun.h"

#include "text/Utf8.h"
#include "xml/WholeFile.h"

// Tests compare saved files with this text byte for byte and derive expected results from pieces
// such as "<Nick>old", so its spacing, values and missing elements all matter.
const char kZorvanXml[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<Zorvan>\n"
                          "  <!-- written by the installer -->\n"
                          "  <Settings>\n"
                          "    <Nick>old</Nick>\n"
                          "    <Description>old</Description>\n"
                          "    <DownloadDirectory>old</DownloadDirectory>\n"
                          "    <Server>0.0.0.0</Server>\n"
                          "    <LanguageFile>old</LanguageFile>\n"
                          "  </Settings>\n"
                          "  <Share>\n"
                          "  </Share>\n"
                          "</Zorvan>\n";

// current_test_info() is null outside a running test, so only googletest may create the fixture.
SetupRun::SetupRun() : m_install(testing::UnitTest::GetInstance()->current_test_info()->name()) {}

void SetupRun::WriteFile(const std::string& name, const std::string& bytes) const
{
    ASSERT_TRUE(m_install.Write(name, bytes)) << name;
}

// ASSERT needs a void function, so a failed read is recorded and the test goes on with whatever
// bytes holds.
std::string SetupRun::ReadFile(const std::string& name) const
{
    std::string bytes;
    EXPECT_TRUE(m_install.Read(name, bytes)) << name;
    return bytes;
}

void SetupRun::Launch()
{
    m_app = std::make_unique<driver::CProcess>(BuiltProgram(L"tavik.exe"),
                                               text::Utf8ToWide(m_install.Path()));
    ASSERT_TRUE(m_app->Started());
}

void SetupRun::Start()
{
    Launch();
    m_dlg = m_app->WaitForMainWindow();
    ASSERT_TRUE(m_dlg) << "the setup window did not appear";
}

driver::MessageBoxInfo SetupRun::NextExpectingMessageBox()
{
    driver::Click(m_dlg, IDOK);
    HWND box = m_app->WaitForMessageBox();
    if (!box)
    {
        ADD_FAILURE() << "no message box";
        return {};
    }
    // The texts must be read before the answer closes the box.
    const driver::MessageBoxInfo info = driver::ReadMessageBox(box);
    driver::Answer(box, IDOK);
    // Once the box is gone, the window answers only after Next's handler
    // has returned: whatever it did after the message is done by then.
    EXPECT_TRUE(driver::WaitUntilGone(box)) << "the message box stayed";
    EXPECT_TRUE(driver::Answers(m_dlg)) << "the window is gone after the message";
    EXPECT_TRUE(::IsWindowVisible(m_dlg)) << "the window was closed after the message";
    // A zero wait only asks whether the program has already ended.
    EXPECT_FALSE(m_app->WaitForExit(0)) << "the program ended after the message";
    return info;
}

void SetupRun::NextExpectingMessage(const std::wstring& text, const std::wstring& caption)
{
    const driver::MessageBoxInfo info = NextExpectingMessageBox();
    EXPECT_EQ(info.text, text);
    EXPECT_EQ(info.caption, caption);
}

void SetupRun::NextExpectingExit()
{
    driver::Click(m_dlg, IDOK);
    const auto code = m_app->WaitForExit();
    ASSERT_TRUE(code) << "the program did not end";
    EXPECT_EQ(*code, 0u);
}
