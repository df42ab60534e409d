// The program killed at moments spread over its save of a large settings
// file: at every instant the file must be there and be the old one or the
// new one, byte for byte; no file at the name right after a kill counts as
// damage. The next start must leave no temporary file of ours behind, and
// the files a user keeps beside the settings are never touched.
#include "../common/LargeSettings.h"
#include "SetupRunFixture.h"

#include "resource.h"
#include "text/Utf8.h"

#include <chrono>
#include <cstdio>

namespace
{

using Clock = std::chrono::steady_clock;

// Two sizes: a 2 MB file, whose save lasts long enough for the folder to
// show its temporary file, killed at moments spread over the save; and a
// file of a few hundred bytes, whose save is over before a listing can show
// it, killed at moments spread from the click on Next to the program's end.
struct KillCase
{
    const char* name;
    int folders; // shared folders in the settings file
    int seconds; // how long the kills go on
    bool fromClick;
};

class KillDuringSave : public SetupRun, public testing::WithParamInterface<KillCase>
{
protected:
    bool TemporaryFileExists() const
    {
        WIN32_FIND_DATAW data;
        HANDLE find = ::FindFirstFileW(
            text::Utf8ToWide(m_install.PathOf("Zorvan.xml.~tavik-*.tmp")).c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return false;
        ::FindClose(find);
        return true;
    }

    // Starts on the old file, checks that no temporary file survived the
    // start, and presses Next. False when the window did not come.
    bool StartAndCommit()
    {
        WriteFile("Zorvan.xml", m_old);
        Start();
        if (!m_dlg)
            return false;
        EXPECT_FALSE(TemporaryFileExists()) << "a temporary file outlived the start";
        driver::SetItemText(m_dlg, IDC_NICK, L"Bob");
        driver::SetItemText(m_dlg, IDC_IP, L"10.1.2.3");
        driver::Click(m_dlg, IDOK);
        return true;
    }

    // Watches the folder for the save's temporary file; false on time-out.
    bool WaitForTheSave() const
    {
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (!TemporaryFileExists())
        {
            if (Clock::now() > until || m_app->WaitForExit(0))
                return false;
        }
        return true;
    }

    // A user's own files beside the settings, one of the shape an earlier
    // version's backups had.
    void WriteUsersFiles()
    {
        for (const char* name : kUsersFiles)
            WriteFile(name, std::string("kept by the user: ") + name);
    }
    void ExpectUsersFilesAsWritten() const
    {
        for (const char* name : kUsersFiles)
            EXPECT_EQ(ReadFile(name), std::string("kept by the user: ") + name);
    }

    static constexpr const char* kUsersFiles[] = {"Zorvan.xml.20240131.bak",
                                                  "Zorvan.xml.DEADBEEF.tmp", "Zorvan.xml.old"};
    const std::string m_old = MakeLargeSettings(GetParam().folders);
};

TEST_P(KillDuringSave, LeavesTheOldOrTheNewFile)
{
    const KillCase& c = GetParam();
    WriteUsersFiles();
    // One undisturbed save: the new bytes, and how long the save's file work takes.
    ASSERT_TRUE(StartAndCommit());
    if (!c.fromClick)
    {
        ASSERT_TRUE(WaitForTheSave());
    }
    const auto saveStart = Clock::now();
    ASSERT_TRUE(m_app->WaitForExit());
    const auto window = Clock::now() - saveStart;
    const std::string fresh = ReadFile("Zorvan.xml");
    ASSERT_NE(fresh, m_old);

    int kills = 0, oldKept = 0, newComplete = 0, missing = 0, damaged = 0, missed = 0;
    const auto until = Clock::now() + std::chrono::seconds(c.seconds);
    constexpr int kSpread = 16; // kill moments spread over 1.5 times the window
    for (int i = 0; Clock::now() < until && i < 400; ++i)
    {
        ASSERT_TRUE(StartAndCommit()) << "run " << i;
        if (!c.fromClick && !WaitForTheSave())
        {
            ++missed; // ended before the folder showed its temporary file
            continue;
        }
        const auto delay = window * 3 * (i % kSpread) / (2 * kSpread);
        const auto at = Clock::now() + delay;
        while (Clock::now() < at)
        {
        }
        m_app.reset(); // ends the program at once if it is still running
        ++kills;
        std::string now;
        if (!m_install.Read("Zorvan.xml", now))
        {
            ++missing; // the client, started now, would find no settings
            ++damaged;
            continue;
        }
        if (now == m_old)
            ++oldKept;
        else if (now == fresh)
            ++newComplete;
        else
            ++damaged;
    }
    // The start after the last kill cleans up too.
    WriteFile("Zorvan.xml", m_old);
    Start();
    ASSERT_TRUE(m_dlg);
    EXPECT_FALSE(TemporaryFileExists());
    ExpectUsersFilesAsWritten();

    std::printf("kill test, %s: save window %.1f ms; %d kills: %d old kept, %d new complete, "
                "%d damaged (%d of them left no file); %d runs ended before their save was "
                "seen\n",
                c.name, std::chrono::duration<double, std::milli>(window).count(), kills, oldKept,
                newComplete, damaged, missing, missed);
    EXPECT_EQ(damaged, 0);
    EXPECT_GT(kills, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, KillDuringSave,
                         testing::Values(KillCase{"TwoMegabytes", 20000, 60, false},
                                         KillCase{"FewHundredBytes", 0, 30, true}),
                         [](const testing::TestParamInfo<KillCase>& info)
                         { return info.param.name; });

} // namespace
