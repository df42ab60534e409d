// The program killed at fixed moments spread over its save of a large
// settings file: at every instant the file must be there and be the old one
// or the new one, byte for byte; no file at the name right after a kill
// counts as damage. Some kills must have found each. The next start must
// leave no temporary file of ours behind, and the files a user keeps beside
// the settings are never touched. And one kill that lands in the middle of
// the write by design, not by timing.
#include "../common/ConsoleRun.h"
#include "../common/LargeSettings.h"
#include "../common/Waits.h"
#include "SetupRunFixture.h"

#include "resource.h"
#include "text/Utf8.h"
#include "file/SaveFiles.h"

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
    bool fromClick;
};

// When each kill comes, as a fraction of the undisturbed save's window: the
// early ones before the rename, the late ones after the program is done.
constexpr double kKillFractions[] = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8,
                                     0.9, 1.0, 1.1, 1.25, 1.5, 2.0, 3.0};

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
        const auto until = Clock::now() + std::chrono::milliseconds(ScaledWait(20000));
        while (!TemporaryFileExists())
        {
            if (Clock::now() > until || m_app->WaitForExit(0))
                return false;
            ::Sleep(1); // leaves the program the core it needs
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
    for (const double fraction : kKillFractions)
    {
        ASSERT_TRUE(StartAndCommit()) << "kill at " << fraction;
        if (!c.fromClick && !WaitForTheSave())
        {
            ++missed; // ended before the folder showed its temporary file
            continue;
        }
        ::Sleep(static_cast<DWORD>(
            std::chrono::duration<double, std::milli>(window).count() * fraction));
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
    EXPECT_GT(oldKept, 0) << "no kill landed before the save was done";
    EXPECT_GT(newComplete, 0) << "no kill came after the save was done";
}

INSTANTIATE_TEST_SUITE_P(Sizes, KillDuringSave,
                         testing::Values(KillCase{"TwoMegabytes", 20000, false},
                                         KillCase{"FewHundredBytes", 0, true}),
                         [](const testing::TestParamInfo<KillCase>& info)
                         { return info.param.name; });

// A save stopped for certain in the middle of writing its temporary file:
// save_probe writes half the new bytes, says so and waits, and is killed
// then. The file keeps its old bytes, the half-written temporary file is the
// only other file of ours, and the clean-up of the next start removes it
// and nothing else.
TEST(KillDuringSaveMidWrite, KeepsTheOldBytesAndTheCleanUpRemovesTheRest)
{
    CTempFolder folder("MidWriteKill");
    const std::string old = MakeLargeSettings(100);
    ASSERT_TRUE(folder.Write("Zorvan.xml", old));
    ASSERT_TRUE(folder.Write("Zorvan.xml.20240131.bak", "kept by the user"));
    const std::wstring path = text::Utf8ToWide(folder.PathOf("Zorvan.xml"));
    const std::wstring eventName =
        L"tavik-mid-write-" + std::to_wstring(::GetCurrentProcessId());
    HANDLE halfWritten = ::CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_TRUE(halfWritten);

    const std::wstring probe = BuiltProgram(L"tests\\save_probe.exe");
    std::wstring command = L"\"" + probe + L"\" \"" + path + L"\" " + eventName;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(::CreateProcessW(probe.c_str(), command.data(), nullptr, nullptr, FALSE,
                                 CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
        << "no " << text::WideToUtf8(probe);
    const HANDLE either[] = {halfWritten, pi.hProcess};
    const DWORD woke = ::WaitForMultipleObjects(2, either, FALSE, driver::kTimeoutMs);
    ::TerminateProcess(pi.hProcess, 99);
    ::WaitForSingleObject(pi.hProcess, driver::kTimeoutMs);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(halfWritten);
    ASSERT_EQ(woke, WAIT_OBJECT_0) << "the probe did not get to the middle of its write";

    std::string now;
    ASSERT_TRUE(folder.Read("Zorvan.xml", now));
    EXPECT_TRUE(now == old) << "the file changed under a save killed mid-write";
    EXPECT_EQ(folder.FileCount(), 3) << "the file, the user's and the half-written one";

    file::RecoverFromInterruptedSaves(path);
    EXPECT_EQ(folder.FileCount(), 2) << "the half-written file was not removed";
    ASSERT_TRUE(folder.Read("Zorvan.xml", now));
    EXPECT_TRUE(now == old);
    ASSERT_TRUE(folder.Read("Zorvan.xml.20240131.bak", now));
    EXPECT_EQ(now, "kept by the user");
}

} // namespace
