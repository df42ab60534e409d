// A file replaced whole: the new file is made with the old one's rights from
// the start, flushed before it takes the old one's name, and never left
// behind when a step fails; a held file, a link and a path near the classic
// length limit each get their own answer. The system's calls are watched
// and failed through the replacement's seam.
#include "../common/TempFolder.h"
#include "../common/TestDocuments.h"

#include "file/FilePaths.h"
#include "file/WholeFile.h"
#include "text/Utf8.h"

#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

const char kOld[] = "<Zorvan><Nick>old</Nick></Zorvan>";
const char kNew[] = "<Zorvan><Nick>Bob</Nick></Zorvan>";

constexpr SECURITY_INFORMATION kOwnerGroupDacl =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

// A descriptor in the system's string form; "" for none.
std::wstring Sddl(PSECURITY_DESCRIPTOR descriptor, SECURITY_INFORMATION parts = kOwnerGroupDacl)
{
    wchar_t* text = nullptr;
    if (!descriptor || !::ConvertSecurityDescriptorToStringSecurityDescriptorW(
                           descriptor, SDDL_REVISION_1, parts, &text, nullptr))
        return {};
    std::wstring result = text;
    ::LocalFree(text);
    return result;
}

// The file's owner, group and DACL as the system reports them; "" when it
// cannot be read.
std::wstring SddlOf(const std::wstring& path, SECURITY_INFORMATION parts = kOwnerGroupDacl)
{
    DWORD size = 0;
    ::GetFileSecurityW(path.c_str(), parts, nullptr, 0, &size);
    std::vector<BYTE> descriptor(size);
    if (size == 0 ||
        !::GetFileSecurityW(path.c_str(), parts, descriptor.data(), size, &size))
        return {};
    return Sddl(descriptor.data(), parts);
}

// The system's calls, recorded in order, any of them made to fail.
class CWatchedCalls : public file::CReplacementCalls
{
public:
    HANDLE CreateTemporary(const std::wstring& path, DWORD access, SECURITY_ATTRIBUTES* security,
                           DWORD flags) const override
    {
        const PSECURITY_DESCRIPTOR descriptor = security ? security->lpSecurityDescriptor : nullptr;
        steps.push_back("create");
        createdPath = path;
        createdWith.push_back(Sddl(descriptor));
        createdFlags = flags;
        PSID owner = nullptr;
        BOOL defaulted = FALSE;
        if (refuseOwner && descriptor &&
            ::GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) && owner)
            return NotCreated(refuseOwner);
        if (failCreate)
            return NotCreated(failCreate);
        temp = CReplacementCalls::CreateTemporary(path, access, security, flags);
        return temp;
    }
    HANDLE OpenOldFile(const std::wstring& path) const override
    {
        oldFile = CReplacementCalls::OpenOldFile(path);
        return oldFile;
    }
    BOOL Information(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) const override
    {
        if (!CReplacementCalls::Information(file, info))
            return FALSE;
        if (file != temp)
            info.dwFileAttributes |= oldFileAlsoHas;
        else
            info.dwFileAttributes |= newFileAlsoHas;
        if (file == oldFile && oldFileTag)
            info.dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        if (file == oldFile && oldFileCreated.dwHighDateTime)
            info.ftCreationTime = oldFileCreated;
        return TRUE;
    }
    BOOL Security(HANDLE file, SECURITY_INFORMATION parts, PSECURITY_DESCRIPTOR buffer,
                  DWORD size, DWORD& needed) const override
    {
        if (file != oldFile || oldFileSecurity.empty())
            return CReplacementCalls::Security(file, parts, buffer, size, needed);
        needed = static_cast<DWORD>(oldFileSecurity.size());
        if (size < needed)
            return Fail(ERROR_INSUFFICIENT_BUFFER);
        memcpy(buffer, oldFileSecurity.data(), needed);
        return TRUE;
    }
    BOOL AttributeTag(HANDLE file, FILE_ATTRIBUTE_TAG_INFO& info) const override
    {
        if (file != oldFile || !oldFileTag)
            return CReplacementCalls::AttributeTag(file, info);
        if (failTag)
            return Fail(failTag);
        info.FileAttributes = FILE_ATTRIBUTE_REPARSE_POINT;
        info.ReparseTag = oldFileTag;
        return TRUE;
    }
    BOOL FindEntry(const std::wstring& path, WIN32_FIND_DATAW& data) const override
    {
        if (!oldFileTag)
            return CReplacementCalls::FindEntry(path, data);
        if (!listedTag)
            return Fail(ERROR_ACCESS_DENIED);
        data = WIN32_FIND_DATAW{};
        data.dwFileAttributes = FILE_ATTRIBUTE_REPARSE_POINT;
        data.dwReserved0 = oldFileTag;
        return TRUE;
    }
    BOOL SetBasicInfo(HANDLE file, FILE_BASIC_INFO& info) const override
    {
        steps.push_back("attributes");
        if (file == temp)
            givenToTemporary.push_back(info);
        return failAttributes ? Fail(failAttributes) : CReplacementCalls::SetBasicInfo(file, info);
    }
    BOOL Compress(HANDLE file) const override
    {
        steps.push_back(file == temp ? "compress temporary" : "compress");
        return failCompress ? Fail(failCompress) : CReplacementCalls::Compress(file);
    }
    BOOL Flush(HANDLE file) const override
    {
        steps.push_back(file == temp ? "flush temporary" : "flush");
        return failFlush ? Fail(failFlush) : CReplacementCalls::Flush(file);
    }
    BOOL MoveIntoPlace(HANDLE file, HANDLE folder, const std::wstring& name,
                       bool replace) const override
    {
        steps.push_back("move");
        return failMove ? Fail(failMove)
                        : CReplacementCalls::MoveIntoPlace(file, folder, name, replace);
    }

    // What the calls were given.
    mutable std::vector<std::string> steps;
    mutable std::vector<std::wstring> createdWith; // each creation's descriptor
    mutable std::wstring createdPath;
    mutable DWORD createdFlags = 0;
    mutable HANDLE temp = INVALID_HANDLE_VALUE;
    mutable HANDLE oldFile = INVALID_HANDLE_VALUE;
    mutable std::vector<FILE_BASIC_INFO> givenToTemporary;

    // What they answer instead of the system.
    DWORD refuseOwner = 0; // a creation given an owner fails with this
    DWORD failCreate = 0;
    DWORD failAttributes = 0;
    DWORD failFlush = 0;
    DWORD failMove = 0;
    DWORD oldFileAlsoHas = 0; // attributes the old file is said to have
    DWORD newFileAlsoHas = 0; // and the new one, once made
    DWORD failCompress = 0;
    // What the old file is said to be instead of what Wine shows: its
    // descriptor (self-relative), its creation time, a reparse point's tag,
    // a handle that answers no tag (failTag) and whether the folder's
    // listing gives it then.
    std::vector<BYTE> oldFileSecurity;
    FILETIME oldFileCreated{};
    DWORD oldFileTag = 0;
    DWORD failTag = 0;
    bool listedTag = false;

private:
    static BOOL Fail(DWORD error)
    {
        ::SetLastError(error);
        return FALSE;
    }
    static HANDLE NotCreated(DWORD error)
    {
        ::SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
};

class Replacement : public testing::Test
{
protected:
    Replacement() : m_path(text::Utf8ToWide(m_temp.PathOf("Zorvan.xml")))
    {
        m_temp.Write("Zorvan.xml", kOld);
    }

    DWORD Replace(const file::CReplacementCalls& calls, const std::wstring& path = {},
                  DWORD fillError = ERROR_SUCCESS)
    {
        return file::ReplaceFileWhole(
            path.empty() ? m_path : path,
            [&](HANDLE handle) -> DWORD
            {
                if (fillError != ERROR_SUCCESS)
                    return fillError;
                DWORD written = 0;
                return ::WriteFile(handle, kNew, sizeof kNew - 1, &written, nullptr)
                           ? ERROR_SUCCESS
                           : ::GetLastError();
            },
            calls);
    }

    std::string Text() const
    {
        std::string bytes;
        m_temp.Read("Zorvan.xml", bytes);
        return bytes;
    }

    // Gives the file a DACL of its own: everyone all, users read.
    void ProtectOldFile() const
    {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"D:P(A;;FA;;;WD)(A;;FR;;;BU)", SDDL_REVISION_1, &descriptor, nullptr));
        ::SetFileSecurityW(m_path.c_str(), DACL_SECURITY_INFORMATION, descriptor);
        ::LocalFree(descriptor);
    }

    void ExpectOldFileAlone() const
    {
        EXPECT_EQ(Text(), kOld);
        EXPECT_EQ(m_temp.FileCount(), 1) << "the temporary file stayed";
    }

    CTempFolder m_temp{"file"};
    const std::wstring m_path;
};

TEST_F(Replacement, TheNewFileIsMadeWithTheOldOnesDescriptor)
{
    ProtectOldFile();
    const std::wstring old = SddlOf(m_path);
    ASSERT_NE(old, L"") << "the old file's descriptor cannot be read";
    CWatchedCalls calls;
    ASSERT_EQ(Replace(calls), ERROR_SUCCESS);
    ASSERT_EQ(calls.createdWith.size(), 1u);
    // Owner, group, the DACL and its protection, all at the creation.
    EXPECT_EQ(calls.createdWith[0], old);
    EXPECT_EQ(calls.steps.front(), "create");
    EXPECT_EQ(Text(), kNew);
}

// A standard user saving a file an administrator owns may not give the new
// file that owner: it becomes the user's, with the old DACL as it was.
TEST_F(Replacement, AnOwnerTheSystemRefusesLeavesTheDaclAsItWas)
{
    ProtectOldFile();
    const std::wstring dacl = SddlOf(m_path, DACL_SECURITY_INFORMATION);
    CWatchedCalls calls;
    calls.refuseOwner = ERROR_INVALID_OWNER;
    ASSERT_EQ(Replace(calls), ERROR_SUCCESS);
    ASSERT_EQ(calls.createdWith.size(), 2u);
    EXPECT_EQ(calls.createdWith[1], dacl);
    EXPECT_EQ(Text(), kNew);
}

// Whatever else refuses the old rights ends the save with the system's
// cause: never a new file with the folder's rights instead.
TEST_F(Replacement, ADescriptorTheSystemRefusesEndsTheSave)
{
    ProtectOldFile();
    for (const DWORD refusal : {DWORD(ERROR_ACCESS_DENIED), DWORD(ERROR_INVALID_SECURITY_DESCR),
                                DWORD(ERROR_PRIVILEGE_NOT_HELD)})
    {
        CWatchedCalls calls;
        calls.failCreate = refusal;
        EXPECT_EQ(Replace(calls), refusal);
        for (const std::wstring& given : calls.createdWith)
            EXPECT_NE(given, L"") << "a creation without the old descriptor";
        ExpectOldFileAlone();
    }
}

TEST_F(Replacement, TheTemporaryFileIsFlushedBeforeItIsMovedIntoPlace)
{
    CWatchedCalls calls;
    ASSERT_EQ(Replace(calls), ERROR_SUCCESS);
    const std::vector<std::string> expected = {"create", "attributes", "flush temporary", "move"};
    EXPECT_EQ(calls.steps, expected);
}

// Each step that can fail, failed: the cause comes back, the old file stays
// and the temporary file goes (it was once deleted while still open).
TEST_F(Replacement, AFailedStepLeavesNoTemporaryFile)
{
    struct Failure
    {
        const char* step;
        DWORD CWatchedCalls::*member; // null: the filler fails
    };
    const Failure failures[] = {
        {"attributes", &CWatchedCalls::failAttributes},
        {"fill", nullptr},
        {"flush", &CWatchedCalls::failFlush},
        {"move", &CWatchedCalls::failMove},
    };
    // The hidden attribute must be carried: its failure cannot be passed over.
    ASSERT_TRUE(::SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    for (const Failure& failure : failures)
    {
        SCOPED_TRACE(failure.step);
        CWatchedCalls calls;
        if (failure.member)
            calls.*failure.member = ERROR_DISK_FULL;
        EXPECT_EQ(Replace(calls, {}, failure.member ? ERROR_SUCCESS : ERROR_DISK_FULL),
                  ERROR_DISK_FULL);
        ExpectOldFileAlone();
    }
}

// Encrypted or compressed, the new file is stored as the old one was, or the
// save is refused with the cause: never a plain copy in its place.
TEST_F(Replacement, EncryptionAndCompressionAreCarriedOrRefused)
{
    struct Form
    {
        const char* name;
        DWORD attribute;
        DWORD refusal; // where the file system cannot give it
    };
    const Form forms[] = {{"encrypted", FILE_ATTRIBUTE_ENCRYPTED, ERROR_ENCRYPTION_FAILED},
                          {"compressed", FILE_ATTRIBUTE_COMPRESSED, 0}};
    for (const Form& form : forms)
    {
        SCOPED_TRACE(form.name);
        CWatchedCalls calls;
        calls.oldFileAlsoHas = form.attribute;
        const DWORD error = Replace(calls);
        if (form.attribute == FILE_ATTRIBUTE_ENCRYPTED)
        {
            EXPECT_TRUE(calls.createdFlags & FILE_ATTRIBUTE_ENCRYPTED);
        }
        else
        {
            EXPECT_NE(std::find(calls.steps.begin(), calls.steps.end(), "compress temporary"),
                      calls.steps.end());
        }
        if (error == ERROR_SUCCESS)
        {
            EXPECT_TRUE(::GetFileAttributesW(m_path.c_str()) & form.attribute);
            m_temp.Write("Zorvan.xml", kOld);
            continue;
        }
        if (form.refusal)
        {
            EXPECT_EQ(error, form.refusal);
        }
        ExpectOldFileAlone();
    }
}

// The new file's storage as the system shows it once made: encryption that
// took, compression a compressed folder gave it already or one the file
// system refuses. Never a file stored otherwise than the old one in its
// place.
struct StorageCase
{
    const char* name;
    DWORD oldFileHas;
    DWORD newFileHas;   // as made, before any compression is asked for
    DWORD failCompress; // the file system refuses compression with this
    bool compressed;    // compression is asked for
    DWORD result;
};

void PrintTo(const StorageCase& c, std::ostream* os)
{
    *os << c.name;
}

const StorageCase kStorageCases[] = {
    {"EncryptionTook", FILE_ATTRIBUTE_ENCRYPTED, FILE_ATTRIBUTE_ENCRYPTED, 0, false,
     ERROR_SUCCESS},
    {"EncryptionDidNotTake", FILE_ATTRIBUTE_ENCRYPTED, 0, 0, false, ERROR_ENCRYPTION_FAILED},
    {"CompressedByItsFolder", FILE_ATTRIBUTE_COMPRESSED, FILE_ATTRIBUTE_COMPRESSED, 0, false,
     ERROR_SUCCESS},
    {"CompressionRefused", FILE_ATTRIBUTE_COMPRESSED, 0, ERROR_INVALID_FUNCTION, true,
     ERROR_INVALID_FUNCTION},
    {"NeitherToCarry", FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_ENCRYPTED, ERROR_INVALID_FUNCTION,
     false, ERROR_SUCCESS},
};

class StorageForm : public Replacement, public testing::WithParamInterface<StorageCase>
{
};

TEST_P(StorageForm, IsTheOldFilesOrTheSaveEnds)
{
    const StorageCase& c = GetParam();
    CWatchedCalls calls;
    calls.oldFileAlsoHas = c.oldFileHas;
    calls.newFileAlsoHas = c.newFileHas;
    calls.failCompress = c.failCompress;
    EXPECT_EQ(Replace(calls), c.result);
    EXPECT_EQ(std::count(calls.steps.begin(), calls.steps.end(), "compress temporary"),
              c.compressed ? 1 : 0);
    if (c.result == ERROR_SUCCESS)
    {
        EXPECT_EQ(Text(), kNew);
        return;
    }
    EXPECT_EQ(std::count(calls.steps.begin(), calls.steps.end(), "move"), 0);
    ExpectOldFileAlone();
}

INSTANTIATE_TEST_SUITE_P(Forms, StorageForm, testing::ValuesIn(kStorageCases),
                         [](const testing::TestParamInfo<StorageCase>& info) {
                             return std::string(info.param.name);
                         });

// Another program has the file open: the save says so, however that program
// shares it, and not that rights are missing.
TEST_F(Replacement, AHeldFileIsReportedAsHeld)
{
    const DWORD sharings[] = {0, FILE_SHARE_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE};
    for (const DWORD sharing : sharings)
    {
        SCOPED_TRACE(sharing);
        HANDLE held = ::CreateFileW(m_path.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        CWatchedCalls calls;
        const DWORD error = Replace(calls);
        ::CloseHandle(held);
        if (error == ERROR_SUCCESS && sharing & FILE_SHARE_DELETE)
        {
            // POSIX renames: the holder keeps the old text, the name the new.
            m_temp.Write("Zorvan.xml", kOld);
            GTEST_SKIP() << "this platform replaces a file held open with delete sharing";
        }
        EXPECT_EQ(error, DWORD(ERROR_SHARING_VIOLATION));
        ExpectOldFileAlone();
    }
}

// A link is refused, not followed and not replaced by a plain file.
TEST_F(Replacement, ALinkIsRefused)
{
    m_temp.Write("target.xml", kOld);
    ::DeleteFileW(m_path.c_str());
    const std::wstring target = text::Utf8ToWide(m_temp.PathOf("target.xml"));
    // 2: SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE, where developer mode allows it.
    if (!::CreateSymbolicLinkW(m_path.c_str(), target.c_str(), 2) &&
        !::CreateSymbolicLinkW(m_path.c_str(), target.c_str(), 0))
        GTEST_SKIP() << "this platform makes no symbolic link here (error " << ::GetLastError()
                     << ")";
    const DWORD attributes = ::GetFileAttributesW(m_path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "this platform shows a symbolic link as a plain file";
    CWatchedCalls calls;
    EXPECT_EQ(Replace(calls), DWORD(ERROR_STOPPED_ON_SYMLINK));
    EXPECT_TRUE(calls.steps.empty());
    EXPECT_TRUE(::GetFileAttributesW(m_path.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
    std::string bytes;
    m_temp.Read("target.xml", bytes);
    EXPECT_EQ(bytes, kOld);
}

// A descriptor made from SDDL, self-relative, as the system answers it.
std::vector<BYTE> Descriptor(const std::wstring& sddl)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                &descriptor, nullptr))
        return {};
    const BYTE* bytes = static_cast<const BYTE*>(descriptor);
    std::vector<BYTE> result(bytes, bytes + ::GetSecurityDescriptorLength(descriptor));
    ::LocalFree(descriptor);
    return result;
}

// The old file's owner and group as the system shows them: an owner this
// process may give.
std::wstring OwnerAndGroupOf(const std::wstring& path)
{
    return SddlOf(path, OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION);
}

// A protected DACL, which Wine never keeps on a file, is what the new file
// is made with, and with it alone where the system refuses the owner; a
// DACL too long for the first read is read whole.
struct DaclCase
{
    const char* name;
    int users;            // entries for users of their own, beside the protected three
    DWORD refuseOwner;    // the system refuses an owner with this
};

class OldFilesDacl : public Replacement, public testing::WithParamInterface<DaclCase>
{
};

TEST_P(OldFilesDacl, IsTheNewFilesFromItsCreation)
{
    const DaclCase& c = GetParam();
    const std::wstring owner = OwnerAndGroupOf(m_path);
    ASSERT_NE(owner, L"");
    std::wstring dacl = L"D:PAI(A;;FA;;;SY)(A;;FA;;;BA)(A;;FR;;;BU)";
    for (int user = 0; user < c.users; ++user)
        dacl += L"(A;;FR;;;S-1-5-21-1-2-3-" + std::to_wstring(1001 + user) + L")";
    CWatchedCalls calls;
    calls.oldFileSecurity = Descriptor(owner + dacl);
    ASSERT_FALSE(calls.oldFileSecurity.empty());
    calls.refuseOwner = c.refuseOwner;
    ASSERT_EQ(Replace(calls), ERROR_SUCCESS);
    const std::wstring expected = Sddl(calls.oldFileSecurity.data());
    ASSERT_NE(expected.find(L"D:PAI("), std::wstring::npos) << "the test's DACL is not protected";
    ASSERT_EQ(calls.createdWith.size(), c.refuseOwner ? 2u : 1u);
    EXPECT_EQ(calls.createdWith[0], expected);
    if (c.refuseOwner)
    {
        EXPECT_EQ(calls.createdWith[1],
                  Sddl(calls.oldFileSecurity.data(), DACL_SECURITY_INFORMATION));
    }
    EXPECT_EQ(Text(), kNew);
}

INSTANTIATE_TEST_SUITE_P(
    Dacls, OldFilesDacl,
    testing::Values(DaclCase{"Protected", 0, 0},
                    DaclCase{"ProtectedWithAnOwnerRefused", 0, ERROR_INVALID_OWNER},
                    // Forty entries: longer than the first read's kilobyte.
                    DaclCase{"LongerThanTheFirstRead", 40, 0}),
    [](const testing::TestParamInfo<DaclCase>& info) { return std::string(info.param.name); });

// An old file that is a reparse point, as Windows shows one: a link or mount
// point is refused before anything is made; any other kind (a deduplicated
// file) is a file, replaced; a tag that cannot be read ends the save.
struct ReparseCase
{
    const char* name;
    DWORD tag;
    DWORD failTag;  // the handle answers no tag, with this
    bool listedTag; // the folder's listing gives the tag then
    DWORD result;
};

void PrintTo(const ReparseCase& c, std::ostream* os)
{
    *os << c.name;
}

// Data deduplication's tag; MinGW's headers do not name it.
constexpr DWORD kDedupTag = 0x80000013;

const ReparseCase kReparseCases[] = {
    {"SymbolicLink", IO_REPARSE_TAG_SYMLINK, 0, false, ERROR_STOPPED_ON_SYMLINK},
    {"MountPoint", IO_REPARSE_TAG_MOUNT_POINT, 0, false, ERROR_STOPPED_ON_SYMLINK},
    {"LinkTaggedOnlyInTheListing", IO_REPARSE_TAG_SYMLINK, ERROR_INVALID_PARAMETER, true,
     ERROR_STOPPED_ON_SYMLINK},
    {"TagThatCannotBeRead", IO_REPARSE_TAG_SYMLINK, ERROR_INVALID_PARAMETER, false,
     ERROR_INVALID_PARAMETER},
    {"DeduplicatedFile", kDedupTag, 0, false, ERROR_SUCCESS},
};

class OldFileReparsePoint : public Replacement, public testing::WithParamInterface<ReparseCase>
{
};

TEST_P(OldFileReparsePoint, IsRefusedOnlyWhereItsNameStandsForAnotherFile)
{
    const ReparseCase& c = GetParam();
    CWatchedCalls calls;
    calls.oldFileTag = c.tag;
    calls.failTag = c.failTag;
    calls.listedTag = c.listedTag;
    EXPECT_EQ(Replace(calls), c.result);
    if (c.result == ERROR_SUCCESS)
    {
        EXPECT_EQ(Text(), kNew);
        return;
    }
    EXPECT_TRUE(calls.steps.empty()) << "a step after the refusal: " << calls.steps.front();
    ExpectOldFileAlone();
}

INSTANTIATE_TEST_SUITE_P(Tags, OldFileReparsePoint, testing::ValuesIn(kReparseCases),
                         [](const testing::TestParamInfo<ReparseCase>& info) {
                             return std::string(info.param.name);
                         });

// The old file's creation time, which Wine does not keep, is given to the
// new file through its handle before its first byte.
TEST_F(Replacement, TheOldFilesCreationTimeIsGivenBeforeTheText)
{
    // 1 January 2001.
    const ULONGLONG when = 12622780800ULL * 10000000ULL;
    CWatchedCalls calls;
    calls.oldFileCreated = {static_cast<DWORD>(when), static_cast<DWORD>(when >> 32)};
    bool filled = false;
    const DWORD error = file::ReplaceFileWhole(
        m_path,
        [&](HANDLE handle) -> DWORD
        {
            filled = true;
            EXPECT_EQ(calls.givenToTemporary.size(), 1u) << "the text came first";
            DWORD written = 0;
            return ::WriteFile(handle, kNew, sizeof kNew - 1, &written, nullptr)
                       ? ERROR_SUCCESS
                       : ::GetLastError();
        },
        calls);
    ASSERT_EQ(error, ERROR_SUCCESS);
    ASSERT_TRUE(filled);
    ASSERT_EQ(calls.givenToTemporary.size(), 1u);
    EXPECT_EQ(static_cast<ULONGLONG>(calls.givenToTemporary[0].CreationTime.QuadPart), when);
    EXPECT_EQ(Text(), kNew);
}

// A settings file whose path is near the classic limit: its temporary file's
// name goes beyond it, and so do the leftovers of a killed save beside it.
TEST_F(Replacement, APathNearTheLengthLimitIsSaved)
{
    const std::wstring top = text::Utf8ToWide(m_temp.Path()) + L"\\";
    const size_t wanted = 255; // the settings file's whole path
    const std::wstring deep =
        top + std::wstring(wanted - top.size() - std::wstring(L"\\Zorvan.xml").size(), L'd');
    ASSERT_TRUE(::CreateDirectoryW(deep.c_str(), nullptr));
    const std::wstring path = deep + L"\\Zorvan.xml";
    ASSERT_EQ(path.size(), wanted);
    ASSERT_TRUE(WriteWholeFile(path, kOld));
    const std::wstring leftover = file::ExtendedLengthForm(
        deep + L"\\" + text::Utf8ToWide(SaveFileName(0x0badf00d, 0x01d9a0b1c2d3e4f5ULL)));
    ASSERT_TRUE(WriteWholeFile(leftover, "half of a killed save"));

    CWatchedCalls calls;
    EXPECT_EQ(Replace(calls, path), ERROR_SUCCESS);
    EXPECT_EQ(calls.createdPath.rfind(L"\\\\?\\", 0), 0u) << text::WideToUtf8(calls.createdPath);
    std::string bytes;
    EXPECT_TRUE(file::ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, kNew);
    EXPECT_EQ(::GetFileAttributesW(leftover.c_str()), INVALID_FILE_ATTRIBUTES);

    // What is left there goes, so that the folder can be removed.
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW(file::ExtendedLengthForm(deep + L"\\*").c_str(), &data);
    int others = 0;
    if (find != INVALID_HANDLE_VALUE)
    {
        do
        {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L".." || name == L"Zorvan.xml")
                continue;
            ++others;
            ::DeleteFileW(file::ExtendedLengthForm(deep + L"\\" + name).c_str());
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    EXPECT_EQ(others, 0);
}

} // namespace
