// What a start finds after a save that did not finish: its temporary file,
// and if it was killed between the replacement's two renames, no settings
// file but the old one under its backup name. Files of a save that is still
// running in another process are its own, and stay.
#include "../common/TestDocuments.h"
#include "XmlFixture.h"

#include "text/Utf8.h"
#include "xml/SaveFiles.h"

#include <windows.h>

#include <cstdio>

namespace
{

// A process of its own that runs until the test ends it: this test program,
// held before its first instruction.
class CHeldProcess
{
public:
    CHeldProcess()
    {
        wchar_t self[MAX_PATH];
        ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        std::wstring commandLine = L"\"" + std::wstring(self) + L"\"";
        ::CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                         nullptr, nullptr, &si, &m_pi);
    }
    ~CHeldProcess() { End(); }
    CHeldProcess(const CHeldProcess&) = delete;
    CHeldProcess& operator=(const CHeldProcess&) = delete;

    DWORD Id() const { return m_pi.dwProcessId; }
    void End()
    {
        if (!m_pi.hProcess)
            return;
        ::TerminateProcess(m_pi.hProcess, 1);
        ::WaitForSingleObject(m_pi.hProcess, 10000);
        ::CloseHandle(m_pi.hThread);
        ::CloseHandle(m_pi.hProcess);
        m_pi = {};
    }

private:
    PROCESS_INFORMATION m_pi{};
};

// No process has this id: ids are multiples of four.
constexpr DWORD kEndedProcess = 0x0badf00d;

class InterruptedSave : public XmlFolderTest
{
protected:
    void Recover() const
    {
        xml::RecoverFromInterruptedSaves(text::Utf8ToWide(PathOf("Zorvan.xml")));
    }
};

TEST_F(InterruptedSave, KillBetweenTheRenamesGetsTheOldFileBack)
{
    WriteBytes(SaveFileName(kEndedProcess, ".bak"), "old settings");
    WriteBytes(SaveFileName(kEndedProcess, ".tmp"), "new settings");
    Recover();
    EXPECT_EQ(ReadBytes("Zorvan.xml"), "old settings");
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(InterruptedSave, LeftoversBesideTheFileAreRemovedAndTheFileStays)
{
    WriteBytes("Zorvan.xml", "current");
    WriteBytes(SaveFileName(kEndedProcess, ".bak"), "older");
    WriteBytes(SaveFileName(kEndedProcess, ".tmp"), "half of a");
    WriteBytes(SaveFileName(::GetCurrentProcessId(), ".tmp"), "this process saves nothing now");
    WriteBytes("Zorvan.xml.notours!.tmp", "someone else's");
    WriteBytes("Other.xml.0badf00d.bak", "another file's");
    Recover();
    EXPECT_EQ(ReadBytes("Zorvan.xml"), "current");
    EXPECT_TRUE(m_temp.Exists("Zorvan.xml.notours!.tmp"));
    EXPECT_TRUE(m_temp.Exists("Other.xml.0badf00d.bak"));
    EXPECT_EQ(FileCount(), 3);
}

TEST_F(InterruptedSave, FilesOfASaveStillRunningElsewhereStay)
{
    CHeldProcess saving;
    ASSERT_NE(saving.Id(), 0u);
    ::Sleep(50); // the files come after the process, as a save's do
    WriteBytes("Zorvan.xml", "current");
    WriteBytes(SaveFileName(saving.Id(), ".tmp"), "being written");
    WriteBytes(SaveFileName(saving.Id(), ".bak"), "being replaced");
    Recover();
    EXPECT_TRUE(m_temp.Exists(SaveFileName(saving.Id(), ".tmp")));
    EXPECT_TRUE(m_temp.Exists(SaveFileName(saving.Id(), ".bak")));

    saving.End();
    Recover();
    EXPECT_EQ(FileCount(), 1);
}

// Ids are reused: a process that started after a file was made is not the
// one that made it.
TEST_F(InterruptedSave, ProcessStartedAfterTheFileIsNotItsOwner)
{
    WriteBytes("Zorvan.xml", "current");
    WriteBytes("left.tmp", "left by a process that has ended");
    ::Sleep(50);
    CHeldProcess later;
    ASSERT_NE(later.Id(), 0u);
    const std::string name = SaveFileName(later.Id(), ".tmp");
    ASSERT_TRUE(::MoveFileW(text::Utf8ToWide(PathOf("left.tmp")).c_str(),
                            text::Utf8ToWide(PathOf(name)).c_str()));
    Recover();
    EXPECT_FALSE(m_temp.Exists(name));
}

} // namespace
