// What a start and a save do in the settings file's folder, where a user may
// put anything under any name while the program runs as an administrator:
// the folder is opened once, by its path; every later look-up, attribute
// change, removal and move there names a bare file name relative to that
// handle, or works through a file's own handle. A file of our name that is
// a link, a folder or a second name of another file is left as it is and
// never followed. Every call is watched through the replacement's seam;
// what Wine cannot make (a link that shows as one) the seam says instead.
#include "../common/TempFolder.h"
#include "../common/TestDocuments.h"

#include "file/SaveFiles.h"
#include "file/WholeFile.h"
#include "text/Utf8.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

// No process has this id: ids are multiples of four.
constexpr DWORD kEndedProcess = 0x0badf00d;
constexpr ULONGLONG kSomeStart = 0x01d9a0b1c2d3e4f5ULL;

const char kOld[] = "<Zorvan><Nick>old</Nick></Zorvan>";
const char kNew[] = "<Zorvan><Nick>Bob</Nick></Zorvan>";

// One call into the folder: what it was, the name it gave, the handle it
// worked through and the folder handle a name was relative to.
struct Call
{
    std::string what;
    std::wstring name;
    HANDLE handle = INVALID_HANDLE_VALUE;
    HANDLE folder = INVALID_HANDLE_VALUE;
    bool replace = false;
};

// The system's calls, each recorded; entries of chosen names reported as
// reparse points, as a junction or a symbolic link shows on Windows.
class CRecordedCalls : public file::CReplacementCalls
{
public:
    HANDLE CreateTemporary(const std::wstring& path, DWORD access, SECURITY_ATTRIBUTES* security,
                           DWORD flags) const override
    {
        temp = CReplacementCalls::CreateTemporary(path, access, security, flags);
        calls.push_back({"create temporary", path, temp});
        return temp;
    }
    BOOL Information(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) const override
    {
        if (!CReplacementCalls::Information(file, info))
            return FALSE;
        const auto name = openedNames.find(file);
        if ((file == folder && folderIsLink) ||
            (name != openedNames.end() && links.count(name->second)))
            info.dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        return TRUE;
    }
    BOOL SetBasicInfo(HANDLE file, FILE_BASIC_INFO& info) const override
    {
        calls.push_back({"attributes", NameOf(file), file});
        return CReplacementCalls::SetBasicInfo(file, info);
    }
    HANDLE OpenFolder(const std::wstring& path) const override
    {
        folder = CReplacementCalls::OpenFolder(path);
        calls.push_back({"open folder", path, folder});
        return folder;
    }
    HANDLE OpenInFolder(HANDLE in, const std::wstring& name, DWORD access) const override
    {
        const HANDLE file = CReplacementCalls::OpenInFolder(in, name, access);
        calls.push_back({"open", name, file, in});
        if (file != INVALID_HANDLE_VALUE)
            openedNames[file] = name;
        return file;
    }
    BOOL Delete(HANDLE file) const override
    {
        calls.push_back({"delete", NameOf(file), file});
        return CReplacementCalls::Delete(file);
    }
    BOOL MoveIntoPlace(HANDLE file, HANDLE in, const std::wstring& name,
                       bool replace) const override
    {
        calls.push_back({"move", name, file, in, replace});
        return CReplacementCalls::MoveIntoPlace(file, in, name, replace);
    }

    // The calls of one kind, by the name each was given or worked on.
    std::vector<std::wstring> NamesOf(const std::string& what) const
    {
        std::vector<std::wstring> names;
        for (const Call& call : calls)
        {
            if (call.what == what)
                names.push_back(call.name);
        }
        return names;
    }

    // Every call after the folder's open: a bare name relative to the folder's
    // handle, through a handle opened that way (or the temporary file's). Only the
    // folder's open and the temporary file's creation take a path.
    void ExpectNoPathAfterTheFoldersOpen() const
    {
        std::set<HANDLE> openedHere;
        int folderOpens = 0;
        for (const Call& call : calls)
        {
            SCOPED_TRACE(call.what + " " + text::WideToUtf8(call.name));
            if (call.what == "open folder")
            {
                ++folderOpens;
                continue;
            }
            if (call.what == "create temporary")
                continue;
            if (call.what == "open" || call.what == "move")
            {
                EXPECT_EQ(call.folder, folder) << "not relative to the folder's handle";
                EXPECT_EQ(call.name.find_first_of(L"\\/:"), std::wstring::npos)
                    << "a path, not a bare name";
                if (call.what == "open")
                {
                    openedHere.insert(call.handle);
                    continue;
                }
            }
            // A move, an attribute change or a removal: through a handle opened
            // in the folder, or the temporary file's own.
            EXPECT_TRUE(openedHere.count(call.handle) || call.handle == temp)
                << "through a handle not opened relative to the folder";
        }
        EXPECT_EQ(folderOpens, 1) << "the folder was looked up by its path more than once";
    }

    mutable std::vector<Call> calls;
    mutable HANDLE folder = INVALID_HANDLE_VALUE;
    mutable HANDLE temp = INVALID_HANDLE_VALUE;
    mutable std::map<HANDLE, std::wstring> openedNames;

    std::set<std::wstring> links; // entries reported as reparse points
    bool folderIsLink = false;

private:
    std::wstring NameOf(HANDLE file) const
    {
        const auto name = openedNames.find(file);
        return name == openedNames.end() ? L"" : name->second;
    }
};

class SaveFolder : public testing::Test
{
protected:
    SaveFolder() : m_path(text::Utf8ToWide(m_temp.PathOf("Zorvan.xml")))
    {
        m_temp.Write("Zorvan.xml", kOld);
    }

    std::wstring PathOf(const std::string& name) const
    {
        return text::Utf8ToWide(m_temp.PathOf(name));
    }

    std::string Bytes(const std::string& name) const
    {
        std::string bytes;
        if (!m_temp.Read(name, bytes))
            return "(none)";
        return bytes;
    }

    DWORD AttributesOf(const std::string& name) const
    {
        return ::GetFileAttributesW(PathOf(name).c_str());
    }

    DWORD Replace(const file::CReplacementCalls& calls) const
    {
        return file::ReplaceFileWhole(
            m_path,
            [](HANDLE handle) -> DWORD
            {
                DWORD written = 0;
                return ::WriteFile(handle, kNew, sizeof kNew - 1, &written, nullptr)
                           ? ERROR_SUCCESS
                           : ::GetLastError();
            },
            calls);
    }

    CTempFolder m_temp{"savefolder"};
    const std::wstring m_path;
    const std::string m_leftover = SaveFileName(kEndedProcess, kSomeStart);
};

// What a leftover of our name, its process ended, may be: only a plain file
// with one name is ours to change and remove.
struct LeftoverCase
{
    const char* name;
    enum
    {
        PlainFile,     // what a killed save leaves
        SecondLink,    // a hard link to a file of other rights, elsewhere
        ReparsePoint,  // a junction or symbolic link, as Windows shows it
        Folder,        // a folder of our name
    } kind;
    bool removed;
};

void PrintTo(const LeftoverCase& c, std::ostream* os)
{
    *os << c.name;
}

class Leftovers : public SaveFolder, public testing::WithParamInterface<LeftoverCase>
{
};

TEST_P(Leftovers, OnlyAPlainFileWithOneNameIsRemovedAndThroughItsOwnHandle)
{
    const LeftoverCase& c = GetParam();
    // Read-only, as an administrator's protected file is: an attribute change
    // that reached it would show.
    const std::string other = "protected.dat";
    ASSERT_TRUE(m_temp.Write(other, "another file's bytes"));
    ASSERT_TRUE(::SetFileAttributesW(PathOf(other).c_str(), FILE_ATTRIBUTE_READONLY));
    const DWORD otherAttributes = AttributesOf(other);
    CRecordedCalls calls;
    switch (c.kind)
    {
    case LeftoverCase::PlainFile:
        ASSERT_TRUE(m_temp.Write(m_leftover, "half of a killed save"));
        ASSERT_TRUE(::SetFileAttributesW(PathOf(m_leftover).c_str(), FILE_ATTRIBUTE_READONLY));
        break;
    case LeftoverCase::SecondLink:
        if (!::CreateHardLinkW(PathOf(m_leftover).c_str(), PathOf(other).c_str(), nullptr))
            GTEST_SKIP() << "this platform makes no hard link here (error " << ::GetLastError()
                         << ")";
        break;
    case LeftoverCase::ReparsePoint:
        ASSERT_TRUE(m_temp.Write(m_leftover, "what a link stands for"));
        calls.links.insert(text::Utf8ToWide(m_leftover));
        break;
    case LeftoverCase::Folder:
        ASSERT_TRUE(::CreateDirectoryW(PathOf(m_leftover).c_str(), nullptr));
        break;
    }
    const DWORD attributes = AttributesOf(m_leftover);
    const std::string bytes = Bytes(m_leftover);

    file::RecoverFromInterruptedSaves(m_path, calls);

    calls.ExpectNoPathAfterTheFoldersOpen();
    const std::wstring leftover = text::Utf8ToWide(m_leftover);
    const std::vector<std::wstring> changed = calls.NamesOf("attributes");
    const std::vector<std::wstring> deleted = calls.NamesOf("delete");
    if (c.removed)
    {
        EXPECT_EQ(AttributesOf(m_leftover), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(changed, std::vector<std::wstring>{leftover});
        EXPECT_EQ(deleted, std::vector<std::wstring>{leftover});
    }
    else
    {
        EXPECT_EQ(AttributesOf(m_leftover), attributes);
        EXPECT_EQ(Bytes(m_leftover), bytes);
        EXPECT_TRUE(changed.empty()) << "its attributes were changed";
        EXPECT_TRUE(deleted.empty()) << "it was deleted";
    }
    EXPECT_EQ(AttributesOf(other), otherAttributes);
    EXPECT_EQ(Bytes(other), "another file's bytes");
    EXPECT_EQ(Bytes("Zorvan.xml"), kOld);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Leftovers,
    testing::Values(LeftoverCase{"PlainFile", LeftoverCase::PlainFile, true},
                    LeftoverCase{"SecondLink", LeftoverCase::SecondLink, false},
                    LeftoverCase{"ReparsePoint", LeftoverCase::ReparsePoint, false},
                    LeftoverCase{"Folder", LeftoverCase::Folder, false}),
    [](const testing::TestParamInfo<LeftoverCase>& info) { return info.param.name; });

// Which names beside Zorvan.xml are a save's temporary files, and whose:
// the whole name decides, the tag between the file's name and the process
// id included; anything else is a user's.
struct NameCase
{
    const char* name;
    const wchar_t* candidate;
    bool ours;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

const NameCase kNames[] = {
    {"Ours", L"Zorvan.xml.~tavik-0badf00d-01d9a0b1c2d3e4f5.tmp", true},
    // The file system does not tell the settings file's name by case.
    {"TheFilesNameInOtherCase", L"ZORVAN.XML.~tavik-0badf00d-01d9a0b1c2d3e4f5.tmp", true},
    {"AnotherTag", L"Zorvan.xml.~tavix-0badf00d-01d9a0b1c2d3e4f5.tmp", false},
    {"TheTagInOtherCase", L"Zorvan.xml.~TAVIK-0badf00d-01d9a0b1c2d3e4f5.tmp", false},
    {"NoTildeInTheTag", L"Zorvan.xml._tavik-0badf00d-01d9a0b1c2d3e4f5.tmp", false},
    {"NoDotBeforeTheTag", L"Zorvan.xmlx~tavik-0badf00d-01d9a0b1c2d3e4f5.tmp", false},
    {"NoDashAfterTheTag", L"Zorvan.xml.~tavik_0badf00d-01d9a0b1c2d3e4f5.tmp", false},
    {"NoDashBetweenTheNumbers", L"Zorvan.xml.~tavik-0badf00d_01d9a0b1c2d3e4f5.tmp", false},
    {"CapitalDigits", L"Zorvan.xml.~tavik-0BADF00D-01d9a0b1c2d3e4f5.tmp", false},
    {"AnotherSuffix", L"Zorvan.xml.~tavik-0badf00d-01d9a0b1c2d3e4f5.bak", false},
    {"AnotherFilesName", L"Zorvan.xmk.~tavik-0badf00d-01d9a0b1c2d3e4f5.tmp", false},
};

class TemporaryNames : public testing::TestWithParam<NameCase>
{
};

TEST_P(TemporaryNames, AreOursOnlyByTheWholeName)
{
    const NameCase& c = GetParam();
    file::SaveFileOwner owner;
    EXPECT_EQ(file::ParseTemporaryFileName(L"Zorvan.xml", c.candidate, owner), c.ours);
    if (c.ours)
    {
        EXPECT_EQ(owner.process, kEndedProcess);
        EXPECT_EQ(owner.startedAt, kSomeStart);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, TemporaryNames, testing::ValuesIn(kNames),
                         [](const testing::TestParamInfo<NameCase>& info) {
                             return std::string(info.param.name);
                         });

// The name a save gives its own temporary file is one it takes for its own.
TEST(TemporaryName, OfThisProcessIsParsedAsItsOwn)
{
    const std::wstring path = L"C:\\Zorvan\\Zorvan.xml";
    const std::wstring made = file::TemporaryPathFor(path);
    ASSERT_EQ(made.rfind(L"C:\\Zorvan\\", 0), 0u);
    file::SaveFileOwner owner;
    ASSERT_TRUE(file::ParseTemporaryFileName(L"Zorvan.xml", made.substr(10), owner));
    EXPECT_EQ(owner.process, ::GetCurrentProcessId());
    EXPECT_EQ(owner.startedAt, ProcessStartedAt(::GetCurrentProcess()));
}

// A real symbolic link of our name, where the platform makes one that shows
// as a link: neither it nor the file it points to is changed or removed.
TEST_F(SaveFolder, ASymbolicLinkOfOurNameIsNotFollowed)
{
    ASSERT_TRUE(m_temp.Write("target.dat", "the link's target"));
    ASSERT_TRUE(::SetFileAttributesW(PathOf("target.dat").c_str(), FILE_ATTRIBUTE_READONLY));
    const DWORD targetAttributes = AttributesOf("target.dat");
    // 2: SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE, where developer mode allows it.
    const std::wstring link = PathOf(m_leftover), target = PathOf("target.dat");
    if (!::CreateSymbolicLinkW(link.c_str(), target.c_str(), 2) &&
        !::CreateSymbolicLinkW(link.c_str(), target.c_str(), 0))
        GTEST_SKIP() << "this platform makes no symbolic link here (error " << ::GetLastError()
                     << ")";
    const DWORD attributes = AttributesOf(m_leftover);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "this platform shows a symbolic link as a plain file";
    CRecordedCalls calls;
    file::RecoverFromInterruptedSaves(m_path, calls);
    calls.ExpectNoPathAfterTheFoldersOpen();
    EXPECT_TRUE(calls.NamesOf("attributes").empty());
    EXPECT_TRUE(calls.NamesOf("delete").empty());
    EXPECT_TRUE(AttributesOf(m_leftover) & FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(AttributesOf("target.dat"), targetAttributes);
    EXPECT_EQ(Bytes("target.dat"), "the link's target");
}

// The save's last step renames the temporary file's own handle to the bare
// name relative to the folder's handle, replacing the old file; the
// clean-up the save begins with works in the same folder handle.
TEST_F(SaveFolder, TheSaveMovesTheTemporaryFilesHandleIntoTheFolderItOpened)
{
    ASSERT_TRUE(m_temp.Write(m_leftover, "half of a killed save"));
    CRecordedCalls calls;
    ASSERT_EQ(Replace(calls), ERROR_SUCCESS);
    calls.ExpectNoPathAfterTheFoldersOpen();
    ASSERT_EQ(calls.NamesOf("move"), std::vector<std::wstring>{L"Zorvan.xml"});
    const auto move = std::find_if(calls.calls.begin(), calls.calls.end(),
                                   [](const Call& call) { return call.what == "move"; });
    EXPECT_TRUE(move->replace);
    EXPECT_EQ(move->handle, calls.temp) << "not the temporary file's own handle";
    EXPECT_EQ(calls.NamesOf("delete"), std::vector<std::wstring>{text::Utf8ToWide(m_leftover)});
    EXPECT_EQ(Bytes("Zorvan.xml"), kNew);
    EXPECT_EQ(m_temp.FileCount(), 1);
}

// A folder that is itself a link or mount point is refused, not followed: a
// save there ends with the cause and changes nothing, and a start leaves
// everything in it.
TEST_F(SaveFolder, AFolderThatIsALinkIsRefused)
{
    ASSERT_TRUE(m_temp.Write(m_leftover, "half of a killed save"));
    CRecordedCalls calls;
    calls.folderIsLink = true;
    EXPECT_EQ(Replace(calls), DWORD(ERROR_STOPPED_ON_SYMLINK));
    file::RecoverFromInterruptedSaves(m_path, calls);
    for (const Call& call : calls.calls)
        EXPECT_EQ(call.what, "open folder") << "a call in a refused folder";
    EXPECT_EQ(Bytes("Zorvan.xml"), kOld);
    EXPECT_EQ(Bytes(m_leftover), "half of a killed save");
}

// An earlier version's interrupted save is put back through the same folder
// handle: the backup moved by its own handle to the bare name, never over a
// file there, its temporary file removed by its own handle; a backup that is
// a second name of another file is not moved.
TEST_F(SaveFolder, AnEarlierVersionsSaveIsPutBackThroughTheFoldersHandle)
{
    const std::string backup = LegacySaveFileName(kEndedProcess, ".bak");
    const std::string temporary = LegacySaveFileName(kEndedProcess, ".tmp");
    ASSERT_TRUE(::DeleteFileW(m_path.c_str()));
    ASSERT_TRUE(m_temp.Write(backup, "old settings"));
    ASSERT_TRUE(m_temp.Write(temporary, "new settings"));
    {
        CRecordedCalls calls;
        file::RecoverFromInterruptedSaves(m_path, calls);
        calls.ExpectNoPathAfterTheFoldersOpen();
        ASSERT_EQ(calls.NamesOf("move"), std::vector<std::wstring>{L"Zorvan.xml"});
        const auto move = std::find_if(calls.calls.begin(), calls.calls.end(),
                                       [](const Call& call) { return call.what == "move"; });
        EXPECT_FALSE(move->replace);
        EXPECT_EQ(calls.NamesOf("delete"), std::vector<std::wstring>{text::Utf8ToWide(temporary)});
        EXPECT_EQ(Bytes("Zorvan.xml"), "old settings");
        EXPECT_EQ(m_temp.FileCount(), 1);
    }

    ASSERT_TRUE(::DeleteFileW(m_path.c_str()));
    ASSERT_TRUE(m_temp.Write("protected.dat", "another file's bytes"));
    if (!::CreateHardLinkW(PathOf(backup).c_str(), PathOf("protected.dat").c_str(), nullptr))
        GTEST_SKIP() << "this platform makes no hard link here (error " << ::GetLastError() << ")";
    ASSERT_TRUE(m_temp.Write(temporary, "new settings"));
    CRecordedCalls calls;
    file::RecoverFromInterruptedSaves(m_path, calls);
    EXPECT_TRUE(calls.NamesOf("move").empty());
    EXPECT_TRUE(calls.NamesOf("delete").empty());
    EXPECT_EQ(AttributesOf("Zorvan.xml"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Bytes(backup), "another file's bytes");
    EXPECT_EQ(Bytes(temporary), "new settings");
}

} // namespace
