// A save puts a new file in the old one's place, and the new one keeps what
// the old one was: its attributes, and where the platform under test keeps
// them, its creation time, its access control list and its named streams.
#include "XmlFixture.h"

#include "text/Utf8.h"

#include <windows.h>
#include <sddl.h>

#include <vector>

namespace
{

class FileIdentity : public XmlFolderTest
{
protected:
    FileIdentity() : m_path(text::Utf8ToWide(PathOf("Zorvan.xml")))
    {
        LoadText(m_doc, "<Zorvan><Settings><Nick>old</Nick></Settings></Zorvan>", "Zorvan.xml");
    }

    void ChangeAndSave()
    {
        {
            CXmlNodeWrapper root(m_doc.GetRootNode(), TRUE);
            CXmlNodeWrapper settings(root.FindChild("Settings"), TRUE);
            CXmlNodeWrapper(settings.FindChild("Nick"), TRUE).SetText("Bob");
        }
        XmlSaveError error;
        ASSERT_TRUE(m_doc.Save("", &error)) << error.systemError;
        ASSERT_NE(ReadBytes("Zorvan.xml").find("Bob"), std::string::npos);
    }

    FILETIME CreationTime() const
    {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        ::GetFileAttributesExW(m_path.c_str(), GetFileExInfoStandard, &data);
        return data.ftCreationTime;
    }

    // The file's DACL in the system's string form; "" when it cannot be read.
    std::wstring Dacl() const
    {
        DWORD size = 0;
        ::GetFileSecurityW(m_path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
        std::vector<BYTE> descriptor(size);
        if (size == 0 || !::GetFileSecurityW(m_path.c_str(), DACL_SECURITY_INFORMATION,
                                             descriptor.data(), size, &size))
            return {};
        wchar_t* text = nullptr;
        if (!::ConvertSecurityDescriptorToStringSecurityDescriptorW(
                descriptor.data(), SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
            return {};
        std::wstring result = text;
        ::LocalFree(text);
        return result;
    }

    CXmlDocumentWrapper m_doc;
    const std::wstring m_path;
};

TEST_F(FileIdentity, AttributesStay)
{
    const DWORD set = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(::SetFileAttributesW(m_path.c_str(), set));
    ChangeAndSave();
    EXPECT_EQ(::GetFileAttributesW(m_path.c_str()) & set, set);
}

TEST_F(FileIdentity, CreationTimeStays)
{
    // 1 January 2001: long before the save.
    const ULONGLONG when = 12622780800ULL * 10000000ULL;
    const FILETIME created{static_cast<DWORD>(when), static_cast<DWORD>(when >> 32)};
    {
        HANDLE file =
            ::CreateFileW(m_path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        ::SetFileTime(file, &created, nullptr, nullptr);
        ::CloseHandle(file);
    }
    FILETIME now = CreationTime();
    if (::CompareFileTime(&now, &created) != 0)
        GTEST_SKIP() << "this platform does not keep a creation time set on a file";
    ChangeAndSave();
    now = CreationTime();
    EXPECT_EQ(::CompareFileTime(&now, &created), 0);
}

TEST_F(FileIdentity, AccessControlListStays)
{
    // Everyone may do all, users only read: explicit, not inherited.
    const wchar_t kDacl[] = L"D:P(A;;FA;;;WD)(A;;FR;;;BU)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(kDacl, SDDL_REVISION_1,
                                                                       &descriptor, nullptr));
    const BOOL set = ::SetFileSecurityW(m_path.c_str(), DACL_SECURITY_INFORMATION, descriptor);
    ::LocalFree(descriptor);
    ASSERT_TRUE(set);
    const std::wstring before = Dacl();
    if (before != kDacl)
        GTEST_SKIP() << "this platform does not keep an access control list set on a file ("
                     << text::WideToUtf8(before) << ")";
    ChangeAndSave();
    EXPECT_EQ(Dacl(), before);
}

// A file that inherits its folder's entries beside its own: made with the old
// descriptor, the new one must inherit them once, not hold them twice.
TEST_F(FileIdentity, AnInheritingAccessControlListStaysInheriting)
{
    const std::wstring folder = text::Utf8ToWide(m_folder);
    const struct
    {
        const std::wstring& path;
        const wchar_t* dacl;
    } settings[] = {
        {folder, L"D:PAI(A;OICI;FA;;;WD)"},
        {m_path, L"D:AI(A;;FR;;;BU)(A;ID;FA;;;WD)"},
    };
    for (const auto& set : settings)
    {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            set.dacl, SDDL_REVISION_1, &descriptor, nullptr));
        ::SetFileSecurityW(set.path.c_str(), DACL_SECURITY_INFORMATION, descriptor);
        ::LocalFree(descriptor);
    }
    const std::wstring before = Dacl();
    if (before != settings[1].dacl)
        GTEST_SKIP() << "this platform does not keep an inherited access control list ("
                     << text::WideToUtf8(before) << ")";
    ChangeAndSave();
    EXPECT_EQ(Dacl(), before);
}

// A download's zone mark and a tool's notes live in named streams.
TEST_F(FileIdentity, NamedStreamsStay)
{
    const std::wstring stream = m_path + L":tavik.note";
    // Where streams are unknown this may fail, or make a file of that name.
    WriteWholeFile(stream, "a note");
    WIN32_FIND_STREAM_DATA data;
    HANDLE find = ::FindFirstStreamW(m_path.c_str(), FindStreamInfoStandard, &data, 0);
    bool named = false;
    if (find != INVALID_HANDLE_VALUE)
    {
        do
            named = named || std::wstring(data.cStreamName) == L":tavik.note:$DATA";
        while (::FindNextStreamW(find, &data));
        ::FindClose(find);
    }
    if (!named)
        GTEST_SKIP() << "this platform keeps no named stream on a file";
    ChangeAndSave();
    std::string kept;
    HANDLE file = ::CreateFileW(stream.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char buffer[64];
    DWORD read = 0;
    ::ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    ::CloseHandle(file);
    EXPECT_EQ(std::string(buffer, read), "a note");
}

} // namespace
