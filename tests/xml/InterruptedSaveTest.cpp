// What a start and a save do with the files beside the settings: only the
// temporary files whose whole name says they are this program's, and whose
// process has ended, are removed. Everything else, a user's dated backup
// that looks like an old save's name included, stays byte for byte and
// attribute for attribute, whatever the file times say. What an earlier
// version left when killed between its two renames is put back once.
#include "../common/KeptNodes.h"
#include "../common/TestDocuments.h"
#include "XmlFixture.h"

#include "file/SaveFiles.h"
#include "text/Utf8.h"

#include <windows.h>

#include <iterator>
#include <map>
#include <vector>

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
    ULONGLONG StartedAt() const { return ProcessStartedAt(m_pi.hProcess); }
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
constexpr ULONGLONG kSomeStart = 0x01d9a0b1c2d3e4f5ULL;

const char kSettings[] = "<Zorvan><Settings><Nick>old</Nick></Settings></Zorvan>";

class InterruptedSave : public XmlFolderTest
{
protected:
    void Recover() const
    {
        file::RecoverFromInterruptedSaves(text::Utf8ToWide(PathOf("Zorvan.xml")));
    }

    void WriteWithAttributes(const std::string& name, const std::string& bytes,
                             DWORD attributes) const
    {
        WriteBytes(name, bytes);
        if (attributes)
        {
            ASSERT_TRUE(::SetFileAttributesW(text::Utf8ToWide(PathOf(name)).c_str(), attributes));
        }
    }

    DWORD AttributesOf(const std::string& name) const
    {
        return ::GetFileAttributesW(text::Utf8ToWide(PathOf(name)).c_str());
    }

    // Saves a change to Zorvan.xml through the document, as the commit does.
    void Save() const
    {
        CXmlDocumentWrapper doc;
        LoadText(doc, kSettings, "Zorvan.xml");
        {
            CXmlNodeWrapper root(doc.GetRootNode(), TRUE);
            CXmlNodeWrapper settings(root.FindChild("Settings"), TRUE);
            CXmlNodeWrapper(settings.FindChild("Nick"), TRUE).SetText("Bob");
        }
        XmlSaveError error;
        ASSERT_TRUE(doc.Save("", &error)) << error.systemError;
    }
};

// Names that are not this version's own, whatever they look like.
struct ForeignFile
{
    const char* name;
    const char* bytes;
    DWORD attributes;
};

const ForeignFile kForeign[] = {
    // A user's date-stamped backups: eight hex digits, as an earlier
    // version's names had.
    {"Zorvan.xml.20240131.bak", "a user's backup of January", 0},
    {"Zorvan.xml.20240229.bak", "a read-only one", FILE_ATTRIBUTE_READONLY},
    {"Zorvan.xml.DEADBEEF.tmp", "a user's file of that shape", FILE_ATTRIBUTE_HIDDEN},
    {"Zorvan.xml.bak", "kept by hand", 0},
    {"Zorvan.xml.old", "kept by hand", 0},
    // The right prefix with a wrong tag, suffix, case or length. (Names differ
    // from ours in more than case: the file system would take them for one.)
    {"Zorvan.xml.~tavix-0badf00d-01d9a0b1c2d3e4f5.tmp", "not ours", 0},
    {"Zorvan.xml.~tavik-0badf00d-01d9a0b1c2d3e4f5.bak", "not ours", 0},
    {"Zorvan.xml.~tavik-0BADF00C-01D9A0B1C2D3E4F5.tmp", "not ours", 0},
    {"Zorvan.xml.~tavik-0badf00d-01d9a0b1.tmp", "not ours", 0},
    {"Zorvan.xml.~tavik-0badf00d-01d9a0b1c2d3e4f5.tmp.txt", "not ours", 0},
    {"Other.xml.~tavik-0badf00d-01d9a0b1c2d3e4f5.tmp", "another file's", 0},
};

// What brings the program to look beside the file.
enum class Visit
{
    Start,      // a start of either program
    Save,       // a save
    KilledSave, // a start after a save killed part-way
};

class ForeignFiles : public InterruptedSave, public testing::WithParamInterface<Visit>
{
};

TEST_P(ForeignFiles, StayAsTheyWere)
{
    WriteBytes("Zorvan.xml", kSettings);
    std::vector<DWORD> attributes;
    for (const ForeignFile& file : kForeign)
    {
        WriteWithAttributes(file.name, file.bytes, file.attributes);
        attributes.push_back(AttributesOf(file.name));
    }
    // An earlier version's names with an owner that has ended and one that
    // runs: with the settings in place, neither is known to be a leftover.
    CHeldProcess running;
    WriteBytes(LegacySaveFileName(kEndedProcess, ".bak"), "an old save's backup, maybe");
    WriteBytes(LegacySaveFileName(running.Id(), ".tmp"), "an old save's file, maybe");
    const std::string ours = SaveFileName(kEndedProcess, kSomeStart);
    if (GetParam() == Visit::KilledSave)
        WriteBytes(ours, "<Zorvan><Settings><Nick>B");

    if (GetParam() == Visit::Save)
        Save();
    else
        Recover();

    for (size_t i = 0; i < std::size(kForeign); ++i)
    {
        EXPECT_EQ(ReadBytes(kForeign[i].name), kForeign[i].bytes) << kForeign[i].name;
        EXPECT_EQ(AttributesOf(kForeign[i].name), attributes[i]) << kForeign[i].name;
    }
    EXPECT_EQ(ReadBytes(LegacySaveFileName(kEndedProcess, ".bak")), "an old save's backup, maybe");
    EXPECT_EQ(ReadBytes(LegacySaveFileName(running.Id(), ".tmp")), "an old save's file, maybe");
    EXPECT_FALSE(m_temp.Exists(ours));
    const int legacy = 2, settings = 1;
    EXPECT_EQ(FileCount(), static_cast<int>(std::size(kForeign)) + legacy + settings);
}

INSTANTIATE_TEST_SUITE_P(Visits, ForeignFiles,
                         testing::Values(Visit::Start, Visit::Save, Visit::KilledSave));

// Whether a temporary file of ours outlives a start, by its owner as the
// name gives it.
struct OwnerCase
{
    const char* name;
    enum
    {
        Ended,       // no process of that id
        ThisProcess, // saves one file at a time, and not while it cleans up
        Running,     // that id, started at that time
        IdReused,    // that id, started at another time
    } owner;
    bool stays;
};

class OwnLeftovers : public InterruptedSave, public testing::WithParamInterface<OwnerCase>
{
};

TEST_P(OwnLeftovers, GoOnlyWhenTheirProcessHasEnded)
{
    const OwnerCase& c = GetParam();
    WriteBytes("Zorvan.xml", kSettings);
    CHeldProcess other;
    ASSERT_NE(other.Id(), 0u);
    std::string name;
    switch (c.owner)
    {
    case OwnerCase::Ended:
        name = SaveFileName(kEndedProcess, kSomeStart);
        break;
    case OwnerCase::ThisProcess:
        name = SaveFileName(::GetCurrentProcessId(), ProcessStartedAt(::GetCurrentProcess()));
        break;
    case OwnerCase::Running:
        name = SaveFileName(other.Id(), other.StartedAt());
        break;
    case OwnerCase::IdReused:
        name = SaveFileName(other.Id(), other.StartedAt() - 10000000);
        break;
    }
    WriteWithAttributes(name, "half of a save", FILE_ATTRIBUTE_READONLY);
    Recover();
    EXPECT_EQ(m_temp.Exists(name), c.stays);
    EXPECT_EQ(ReadBytes("Zorvan.xml"), kSettings);
}

INSTANTIATE_TEST_SUITE_P(Owners, OwnLeftovers,
                         testing::Values(OwnerCase{"Ended", OwnerCase::Ended, false},
                                         OwnerCase{"ThisProcess", OwnerCase::ThisProcess, false},
                                         OwnerCase{"Running", OwnerCase::Running, true},
                                         OwnerCase{"IdReused", OwnerCase::IdReused, false}),
                         [](const testing::TestParamInfo<OwnerCase>& info)
                         { return info.param.name; });

// A second instance's file made long before it is looked at (on NTFS a
// rename keeps a file's creation time) is still its own: times decide
// nothing.
TEST_F(InterruptedSave, ALiveSavesFileWithAnOldCreationTimeStays)
{
    WriteBytes("Zorvan.xml", kSettings);
    CHeldProcess saving;
    ASSERT_NE(saving.Id(), 0u);
    const std::string name = SaveFileName(saving.Id(), saving.StartedAt());
    WriteBytes(name, "being written");
    // 1 January 2001: long before the process started.
    const ULONGLONG when = 12622780800ULL * 10000000ULL;
    const FILETIME created{static_cast<DWORD>(when), static_cast<DWORD>(when >> 32)};
    {
        HANDLE file =
            ::CreateFileW(text::Utf8ToWide(PathOf(name)).c_str(), FILE_WRITE_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        ::SetFileTime(file, &created, nullptr, nullptr);
        ::CloseHandle(file);
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ::GetFileAttributesExW(text::Utf8ToWide(PathOf(name)).c_str(), GetFileExInfoStandard, &data);
    if (::CompareFileTime(&data.ftCreationTime, &created) != 0)
        GTEST_SKIP() << "this platform does not keep a creation time set on a file";
    Recover();
    EXPECT_TRUE(m_temp.Exists(name));
    saving.End();
    Recover();
    EXPECT_FALSE(m_temp.Exists(name));
}

// What an earlier version killed between its renames left: no settings file,
// the old one as .bak and the new one, complete, as .tmp of the same id. It is
// put back once, and only where that is all it can be.
using Files = std::map<std::string, std::string>;

struct LegacyCase
{
    const char* name;
    Files before;
    Files after; // every file of the folder after the recovery, with its bytes
};

void PrintTo(const LegacyCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kLegacyBak = LegacySaveFileName(kEndedProcess, ".bak");
const std::string kLegacyTmp = LegacySaveFileName(kEndedProcess, ".tmp");

class LegacyLeftovers : public InterruptedSave, public testing::WithParamInterface<LegacyCase>
{
};

TEST_P(LegacyLeftovers, AreRecoveredOnlyWhereTheyCanBeNothingElse)
{
    for (const auto& [name, bytes] : GetParam().before)
        WriteBytes(name, bytes);
    Recover();
    EXPECT_EQ(FolderFiles(m_temp), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, LegacyLeftovers,
    testing::Values(
        // The old settings are put back; a user's dated backup stays.
        LegacyCase{"KilledBetweenTheRenames",
                   {{kLegacyBak, "old settings"},
                    {kLegacyTmp, "new settings"},
                    {"Zorvan.xml.20240131.bak", "a user's backup"}},
                   {{"Zorvan.xml", "old settings"}, {"Zorvan.xml.20240131.bak", "a user's backup"}}},
        // With no settings file, a lone backup may be a user's: it is not
        // moved over the name, and neither is an old save's .bak whose .tmp
        // is not there.
        LegacyCase{"LoneBackups",
                   {{"Zorvan.xml.20240131.bak", "a user's backup"},
                    {kLegacyBak, "no pair"},
                    {"Zorvan.xml.20240201.tmp", "another half"}},
                   {{"Zorvan.xml.20240131.bak", "a user's backup"},
                    {kLegacyBak, "no pair"},
                    {"Zorvan.xml.20240201.tmp", "another half"}}},
        // The client started after such a kill and wrote a fresh file: the
        // backup may now hold the user's only copy of their settings, and stays.
        LegacyCase{"AFileWrittenSince",
                   {{"Zorvan.xml", "written by the client afresh"},
                    {kLegacyBak, "the user's settings"},
                    {kLegacyTmp, "new settings"}},
                   {{"Zorvan.xml", "written by the client afresh"},
                    {kLegacyBak, "the user's settings"},
                    {kLegacyTmp, "new settings"}}}),
    [](const auto& info) { return info.param.name; });

} // namespace
