// Two setups started in one installation folder. The start of the second
// cleans up after saves that were killed, and must leave alone the files of
// a save the first one may be in the middle of.
#include "SetupRunFixture.h"

#include "../common/ConsoleRun.h"
#include "../common/TestDocuments.h"
#include "resource.h"
#include "text/Utf8.h"

#include <cstdio>

namespace
{

using TwoInstances = SetupRun;

TEST_F(TwoInstances, SecondStartLeavesTheFirstOnesSaveAlone)
{
    WriteFile("Zorvan.xml", kZorvanXml);
    Start();
    ASSERT_TRUE(m_dlg);
    // As the first one's save leaves them while it runs, and as a killed one
    // leaves them for good.
    const std::string running = SaveFileName(m_app->Id(), ProcessStartedAt(m_app->Handle()));
    const std::string killed = SaveFileName(0x0badf00d, 0x01d9a0b1c2d3e4f5ULL);
    WriteFile(running, "being written");
    WriteFile(killed, "left by a killed save");

    driver::CProcess second(BuiltProgram(L"tavik.exe"), text::Utf8ToWide(m_install.Path()));
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(second.WaitForMainWindow()) << "the second window did not appear";
    EXPECT_TRUE(m_install.Exists(running));
    EXPECT_FALSE(m_install.Exists(killed));

    // The first one's own next save is not disturbed by what it left itself.
    driver::SetItemText(m_dlg, IDC_NICK, L"Bob");
    NextExpectingExit();
    EXPECT_NE(ReadFile("Zorvan.xml").find("<Nick>Bob</Nick>"), std::string::npos);
    EXPECT_FALSE(m_install.Exists(running));
}

} // namespace
